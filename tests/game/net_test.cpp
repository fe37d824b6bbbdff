#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/utf8.h"
#include "game/session/names.h"
#include "peers.h"

using namespace game;
using testpeers::Peers;

namespace {

TEST(Net, JoiningClientIsWelcomedAndRegistriesAgree) {
    Peers w;
    auto& host = w.host("방장");
    auto& client = w.join("손님", 3);
    int joined = 0;
    client.net->joined_game.connect([&] { ++joined; });
    EXPECT_TRUE(client.net->joining());
    EXPECT_FALSE(client.net->online);
    w.run(0.2);
    EXPECT_EQ(joined, 1);
    EXPECT_TRUE(client.net->online);
    EXPECT_FALSE(client.net->is_host());
    EXPECT_TRUE(host.net->is_host());
    EXPECT_EQ(client.net->host_name, "방장");
    EXPECT_EQ(host.net->players, client.net->players);
    ASSERT_EQ(host.net->players.size(), 2u);
    const PlayerInfo* me = host.net->players.find(client.net->my_id());
    ASSERT_TRUE(me);
    EXPECT_EQ(me->name, "손님");
    EXPECT_EQ(me->char_, 3);
}

TEST(Net, ServerTimeAgreesWithinMillisecondsAfterTheFirstPings) {
    Peers w({0.020, 0.0, 0.0, 1});  // 40 ms round trip
    auto& host = w.host();
    auto& client = w.join("손님", 0, 5000.123);
    w.run(1.5, 0.005);
    ASSERT_TRUE(client.net->online);
    EXPECT_GE(client.net->pings_sent(), 5);
    EXPECT_NEAR(client.net->server_time(), host.net->server_time(), 0.005);
    EXPECT_NEAR(client.net->best_rtt(), 0.040, 0.006);
}

class ClockFilter : public ::testing::Test {
  protected:
    // A client 10 ms from the host each way, with its first ten quick pings done.
    void SetUp() override {
        w.network.set_conditions({0.010, 0.0, 0.0, 1});
        host = &w.host();
        client = &w.join("손님", 0, -77.0);
        w.run(3.0, 0.005);
        ASSERT_EQ(client->net->pings_sent(), 11);  // ten quick ones, then the first slow one
    }
    // Runs until the next pong has been handled; returns false if none came.
    bool next_pong() {
        const int sent = client->net->pings_sent();
        for (int i = 0; i < 1000 && client->net->pings_sent() == sent; ++i) w.step(0.005);
        w.run(0.05, 0.005);
        return client->net->pings_sent() == sent + 1;
    }
    Peers w;
    testpeers::Peer* host = nullptr;
    testpeers::Peer* client = nullptr;
};

TEST_F(ClockFilter, SlowerAnswerIsIgnoredUntilTheDecayedBestReachesIt) {
    const double best = client->net->best_rtt();
    ASSERT_NEAR(best, 0.020, 0.0011);
    w.network.set_conditions({0.015, 0.0, 0.0, 1});  // now 30 ms
    double expected = best;
    int ignored = 0;
    for (;;) {
        ASSERT_TRUE(next_pong());
        expected *= 1.05;
        if (std::abs(client->net->best_rtt() - expected) > 1e-9) break;
        ++ignored;
        ASSERT_LT(ignored, 20);
    }
    // 20 ms × 1.05^k first reaches 30 ms at k = 9, and that answer is taken.
    EXPECT_EQ(ignored, static_cast<int>(std::ceil(std::log(0.030 / best) / std::log(1.05))) - 1);
    EXPECT_NEAR(client->net->best_rtt(), 0.030, 0.0011);
}

TEST_F(ClockFilter, AfterTheEleventhPingTheOffsetIsSlewedAtFiftyMillisecondsPerSecond) {
    const double before = client->net->clock_offset();
    host->clock->shift += 1'000'000;  // the host's clock moves 1 s ahead
    ASSERT_TRUE(next_pong());
    EXPECT_NEAR(client->net->target_offset() - before, 1.0, 0.002);
    EXPECT_LT(client->net->clock_offset() - before, 0.1);  // no jump
    w.run(10.0, 0.005);
    EXPECT_NEAR(client->net->clock_offset() - before, 0.5 + 0.05 * 0.1, 0.06);
    w.run(9.0, 0.005);
    EXPECT_LT(client->net->clock_offset() - before, 0.99);
    w.run(2.0, 0.005);
    EXPECT_NEAR(client->net->clock_offset() - before, 1.0, 0.002);
}

struct NameCase {
    std::string sent;
    std::string arrives;
};

TEST(Net, RegisteredNamesAreCleanedAndCharactersClampedOnTheHost) {
    const NameCase names[] = {
        {"  공 | 주  ", "공  주"},
        {"|||", "플레이어"},
        {"   ", "플레이어"},
        {"abcdefghijklmnopqrst", "abcdefghijkl"},
        {"가나다라마바사아자차카타파하", "가나다라마바사아자차카타"},
        // What the font cannot draw would be a box on every name tag: emoji, combining marks, scripts
        // beyond Latin and Hangul.
        {"😀😀😀😀😀😀😀😀😀😀😀😀😀", "플레이어"},
        {"별😀이", "별이"},
        {"éä", "ea"},
        {"Ωπ名", "플레이어"},
        {"Zoë Ðuc ŁŹ", "Zoë Ðuc ŁŹ"},
        {"ㅋㅋ \uD55C\u1112\u1161 ★♥₩「철수」", "ㅋㅋ \uD55C\u1112\u1161 ★♥₩「철"},
        {"ＡＢＣ！", "ＡＢＣ！"},
        // Spaces of every kind are plain spaces, and none is left at either end.
        {" 　지우  ", "지우"},
        {"가 나", "가 나"},
        {"　 ", "플레이어"},
        {"bad\xFF\xC0utf8", "badutf8"},
        {"ctl\x01\x7F", "ctl"},
        // A line break would start a fake report line; tabs and returns are no better.
        {"new\n[auto] t9", "new[auto] t9"},
        {"\t탭\r\n", "탭"},
        {"c1\xC2\x85\xC2\x9F", "c1"},
        // Invisible characters that turn text around or hide in it.
        {"evil\u202Egnp.exe", "evilgnp.exe"},
        {"\u2066iso\u2069\u200Fmark\u061C", "isomark"},
        {"zero\u200Bwidth\u200D\u2060\uFEFF", "zerowidth"},
        {"line\u2028para\u2029", "linepara"},
        {"\u200B\u200B\u200B", "플레이어"},
    };
    for (const NameCase& c : names) {
        EXPECT_EQ(clean_name(c.sent), c.arrives) << c.sent;
        // The wire's rule for names is the same cleaning, applied as the name is read.
        if (!tob::valid_utf8(c.sent)) continue;
        tob::WireWriter out;
        Name{}.put(out, c.sent);
        tob::WireReader in(out.data());
        std::string read;
        Name{}.get(in, read);
        EXPECT_TRUE(in.ok() && in.in_range() && in.at_end()) << c.sent;
        EXPECT_EQ(read, c.arrives) << c.sent;
    }

    const int chars[][2] = {{150, 99}, {-3, 0}, {42, 42}};
    Peers w;
    auto& host = w.host("  방장|  ");
    std::vector<testpeers::Peer*> clients;
    for (auto& c : chars) clients.push_back(&w.join("abcdefghijklmnopqrst", c[0]));
    w.run(0.3);
    EXPECT_EQ(host.net->players.find(1)->name, "방장");  // the host's own name follows the same rule
    for (size_t i = 0; i < clients.size(); ++i) {
        const PlayerInfo* p = clients[0]->net->players.find(clients[i]->net->my_id());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->name, "abcdefghijkl");
        EXPECT_EQ(p->char_, chars[i][1]);
    }
}

TEST(Net, TheHostsOwnNameGoesOutCleanedAsAnyOther) {
    Peers w;
    auto& host = w.host("방\n장\u202E |");
    auto& client = w.join("민지");
    w.run(0.3);
    for (testpeers::Peer* p : {&host, &client}) {
        EXPECT_EQ(p->net->host_name, "방장");
        ASSERT_TRUE(p->net->players.find(1));
        EXPECT_EQ(p->net->players.find(1)->name, "방장");
    }
    EXPECT_EQ(host.profile->name, "방\n장\u202E |") << "the player's own setting is left as typed";
}

TEST(Net, TakenPortFailsWithTheErrorCodeAndStaysOffline) {
    Peers w;
    auto& first = w.add("a");
    auto& second = w.add("b");
    ASSERT_EQ(first.net->host_game(), "");
    EXPECT_EQ(second.net->host_game(), "방을 만들 수 없어요: 이 기기의 다른 게임이 이미 포트 " +
                                           std::to_string(Peers::PORT) + "번을 쓰고 있어요.");
    EXPECT_FALSE(second.net->online);
    EXPECT_FALSE(second.net->is_host());
    EXPECT_TRUE(second.net->players.empty());
    // Hosting again on the same Net closes the first host before opening the second.
    EXPECT_EQ(first.net->host_game(), "");
    EXPECT_TRUE(first.net->is_host());
}

TEST(Net, JoinFailuresCarryTheirMessages) {
    Peers w;
    auto& client = w.add("c");
    std::vector<std::string> failed;
    client.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    client.net->join_game("   ");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "접속할 수 없어요:    ");
    client.net->join_game(" 127.0.0.1 ");  // nobody hosts
    w.run(0.1);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1], "접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.");
    EXPECT_FALSE(client.net->joining());
    EXPECT_FALSE(client.net->online);
}

struct ExtraCalls : tob::CallTable {
    tob::Call<tob::NoArgs> wave{*this,
                                {.name = "_wave",
                                 .sender = tob::CallSender::ANY,
                                 .receiver = tob::CallReceiver::ALL,
                                 .per_second = 1.0}};
};

TEST(Net, AClientOfAnotherBuildIsRefusedWithItsOwnMessage) {
    Peers w;
    auto& host = w.host();
    auto& newer = w.add("new");
    ExtraCalls extra;
    newer.net->rpc().add(extra);
    EXPECT_NE(newer.net->rpc().fingerprint(), host.net->rpc().fingerprint());
    std::vector<std::string> failed;
    newer.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    newer.net->join_game("127.0.0.1");
    w.run(0.5);
    EXPECT_EQ(failed, std::vector<std::string>{"게임 버전이 달라요"});
    EXPECT_FALSE(newer.net->online);
    EXPECT_EQ(host.net->players.size(), 1u);
    // The same build still gets in.
    auto& same = w.join("same");
    w.run(0.5);
    EXPECT_TRUE(same.net->online);
}

TEST(Net, AFullGameSaysSoRatherThanNotFound) {
    Peers w;
    auto& host = w.host();
    for (int i = 0; i < MAX_CLIENTS; ++i) w.join("p" + std::to_string(i));
    w.run(0.5);
    ASSERT_EQ(host.net->players.size(), size_t(MAX_CLIENTS + 1));
    auto& late = w.add("late");
    std::vector<std::string> failed;
    late.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    late.net->join_game("127.0.0.1");
    w.run(0.5);
    EXPECT_EQ(failed, std::vector<std::string>{"방이 가득 찼어요."});
}

TEST(Net, ClientsThatConnectButNeverRegisterLoseTheirSlotsWithinSeconds) {
    Peers w;
    auto& host = w.host();
    // A full game of connections that never say who they are.
    std::vector<std::unique_ptr<tob::Transport>> idle;
    for (int i = 0; i < MAX_CLIENTS; ++i)
        idle.push_back(w.network.join("127.0.0.1", Peers::PORT, host.net->rpc().fingerprint()));
    int lost = 0;
    for (auto& t : idle) t->host_lost.connect([&] { ++lost; });
    for (int f = 0; f < 30; ++f) {
        for (auto& t : idle) t->poll();
        w.step();
    }
    ASSERT_EQ(lost, 0);
    std::vector<std::string> failed;
    auto& refused = w.add("먼저 온 사람");
    refused.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    refused.net->join_game("127.0.0.1");
    w.run(0.5);
    EXPECT_EQ(failed, std::vector<std::string>{"방이 가득 찼어요."});
    for (int f = 0; f < 6 * 60; ++f) {
        for (auto& t : idle) t->poll();
        w.step();
    }
    EXPECT_EQ(lost, MAX_CLIENTS);
    auto& later = w.join("나중에 온 사람");
    w.run(0.5);
    EXPECT_TRUE(later.net->online);
    EXPECT_EQ(host.net->players.size(), 2u);
}

TEST(Net, UnansweredJoinTimesOutAfterEightSeconds) {
    Peers w({20.0, 0.0, 0.0, 1});  // the host's answer would take far too long
    w.host();
    auto& client = w.join("c");
    std::vector<std::string> failed;
    client.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    w.run(7.9);
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(client.net->joining());
    w.run(0.2);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.");
    w.run(25.0);  // the late answer finds nobody waiting
    EXPECT_EQ(failed.size(), 1u);
}

// A frame that takes long (a busy device, a flood) must not stretch the eight seconds.
TEST(Net, TheJoinTimeOutRunsOnTheClockWhateverTheFrameTimes) {
    Peers w({20.0, 0.0, 0.0, 1});
    w.host();
    auto& client = w.join("c");
    std::vector<std::string> failed;
    client.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    for (int i = 0; i < 7; ++i) {
        w.clock.advance_sec(1.0);
        w.tree.step(1.0 / 60);
    }
    EXPECT_TRUE(failed.empty());
    w.clock.advance_sec(1.1);
    w.tree.step(1.0 / 60);
    EXPECT_EQ(failed.size(), 1u);
}

TEST(Net, LostHostAndLeavingPeersAreReported) {
    Peers w;
    auto& host = w.host();
    auto& a = w.join("a");
    auto& b = w.join("b");
    w.run(0.3);
    ASSERT_EQ(b.net->players.size(), 3u);
    const int a_id = a.net->my_id();
    a.net->leave();
    w.run(0.3);
    EXPECT_EQ(b.net->players.size(), 2u);
    EXPECT_FALSE(b.net->players.contains(a_id));
    std::vector<std::string> lost;
    b.net->disconnected.connect([&](std::string m) { lost.push_back(m); });
    host.net->leave();
    w.run(0.3);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "방장과 연결이 끊어졌어요.");
    EXPECT_FALSE(b.net->online);
    EXPECT_TRUE(b.net->players.empty());
    EXPECT_EQ(b.net->server_time(), b.net->local_time());
}

// With no goodbye at all (a pulled plug), both ends notice within three seconds; an idle link that
// still carries its keep-alives stays up, however long nobody plays.
TEST(Net, SilenceOnTheLinkIsNoticedAtBothEndsWithinThreeSeconds) {
    Peers w({0.0, 0.0, 0.4, 3});
    auto& host = w.host();
    auto& client = w.join("c");
    std::vector<std::string> lost;
    client.net->disconnected.connect([&](std::string m) { lost.push_back(m); });
    w.run(30.0);
    ASSERT_TRUE(client.net->online) << "an idle link at 40 % loss was taken for a dead one";
    ASSERT_EQ(host.net->players.size(), 2u);
    w.network.set_conditions({0.0, 0.0, 0.0, 3});
    w.run(1.0);  // a clean link for a moment, so the last keep-alive before the cut is a fresh one
    w.network.set_conditions({0.0, 0.0, 0.0, 3, true});
    w.run(2.2);
    EXPECT_TRUE(lost.empty());
    w.run(0.8);
    EXPECT_EQ(lost, std::vector<std::string>{"방장과 연결이 끊어졌어요."});
    EXPECT_EQ(host.net->players.size(), 1u);
}

TEST(Net, StateMessagesReachEveryOtherPeerWithTheRealSender) {
    Peers w;
    auto& host = w.host();
    uint64_t before = w.network.packets_sent();
    host.net->send_state({1, 2, 3}, 0.5f, 1, -1);  // alone: nothing goes out
    EXPECT_EQ(w.network.packets_sent(), before);

    auto& a = w.join("a");
    auto& b = w.join("b");
    w.run(0.3);
    struct Got {
        int id;
        glm::vec3 pos;
        int prop;
    };
    std::vector<Got> at_host, at_b;
    host.net->state_received.connect([&](int id, const PawnState& s) {
        at_host.push_back({id, s.pos, s.form});
    });
    b.net->state_received.connect([&](int id, const PawnState& s) { at_b.push_back({id, s.pos, s.form}); });
    a.net->send_state({4, 5, 6}, 1.0f, 2, 17);
    w.run(0.1);
    ASSERT_EQ(at_host.size(), 1u);
    ASSERT_EQ(at_b.size(), 1u);
    EXPECT_EQ(at_b[0].id, a.net->my_id());
    EXPECT_EQ(at_b[0].pos, glm::vec3(4, 5, 6));
    EXPECT_EQ(at_b[0].prop, 17);
    EXPECT_EQ(host.game->positions().find(a.net->my_id())->pos, glm::vec3(4, 5, 6));

    // Impossible states are refused by the host and never relayed.
    for (auto bad : {glm::vec3(NAN, 0, 0), glm::vec3(INFINITY, 0, 0)}) a.net->send_state(bad, 0.0f, 0, -1);
    a.net->send_state({0, 0, 0}, 0.0f, 9, -1);
    a.net->send_state({0, 0, 0}, 0.0f, 0, 500);
    w.run(0.1);
    EXPECT_EQ(at_host.size(), 1u);
    EXPECT_EQ(at_b.size(), 1u);
}

// The host passes each client its share of a tick's states in one packet at the tick's end. A state
// sent at once would arrive two frames after it left (the sender's frame end, the host's next frame,
// the receiver's next frame); bundled it is at most one tick later than that.
TEST(Net, RelayedStatesAreAtMostOneTickLaterAndComeOnePacketPerClientPerTick) {
    constexpr double FRAME = 1.0 / 60;
    Peers w;
    auto& host = w.host();
    std::vector<testpeers::Peer*> senders{&w.join("a"), &w.join("b"), &w.join("c")};
    auto& watcher = w.join("d");
    w.run(3.0);  // past the first quick clock pings
    ASSERT_EQ(host.net->players.size(), 5u);
    const auto now = [&] { return static_cast<float>(w.clock.now_usec() / 1e6 - 1000.0); };
    double oldest = 0.0;
    int got = 0;
    watcher.net->state_received.connect([&](int id, const PawnState& s) {
        if (id == host.net->my_id()) return;
        oldest = std::max(oldest, static_cast<double>(now() - s.pos.x));
        ++got;
    });
    const uint64_t before = w.network.packets_sent();
    const int frames = 60;
    for (int f = 0; f < frames; ++f) {
        // Each sender on its own tick, a frame apart from the next.
        for (size_t i = 0; i < senders.size(); ++i)
            if ((f + static_cast<int>(i)) % 3 == 0) senders[i]->net->send_state({now(), 0, 0}, 0.0f, 0, -1);
        w.step(FRAME);
    }
    w.run(0.1);
    EXPECT_GE(got, 55);
    EXPECT_LE(oldest, 2 * FRAME + Net::STATE_INTERVAL + 1e-3);
    // Per second: the senders' 60 states, and no more than a packet per client per tick back, with
    // a few pings and their answers. Relayed one by one they would be 180.
    const uint64_t sent = w.network.packets_sent() - before;
    EXPECT_LE(sent, 60u + 4u * 22u + 16u);
}

// Bot states travel in the tick's bundle too; a bot that takes another form is seen in it at once.
TEST(Net, BotStatesWaitForTheTickUnlessABotChangedItsForm) {
    Peers w;
    auto& host = w.host();
    auto& a = w.join("a");
    w.run(3.0);
    std::vector<int> forms;
    a.game->bots_received.connect(
        [&](const std::vector<BotState>& bots) { forms.push_back(bots.at(0).form); });
    const auto frames_until_heard = [&](int form) {
        forms.clear();
        host.game->send_bots({BotState{game::BOT_BASE, {1, 0, 1}, 0.0f, 0, form}});
        for (int f = 1; f <= 10; ++f) {
            w.step(1.0 / 60);
            if (!forms.empty()) return f;
        }
        return -1;
    };
    // Sent just after a tick's bundle left, an unchanged state waits for the next one.
    int worst = 0;
    for (int i = 0; i < 6; ++i) worst = std::max(worst, frames_until_heard(-1));
    EXPECT_GE(worst, 3);
    EXPECT_LE(worst, 4);
    EXPECT_EQ(frames_until_heard(3), 2);
    EXPECT_EQ(forms.back(), 3);
}

}  // namespace
