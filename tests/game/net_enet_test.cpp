/*
 * Runs game peers and bare transports over real ENet sockets on loopback, and checks joining,
 * agreement between peers, refusals, lost connections and floods of connect requests. Most tests
 * set up peers on one port, connect handlers that store what they hear in local variables, and let
 * run_until() drive everything until a condition holds or time runs out. Handlers have to be
 * connected before the event they wait for. Time is real here, so the limits are upper bounds with
 * some slack.
 */
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <optional>
#include <thread>

#include "engine/net/enet_transport.h"
#include "loopback_peers.h"
#include "support/free_port.h"
#include "support/round_stage.h"

using namespace game;

namespace {

using tob::testing::free_udp_port;

// Net/Game pairs over real ENet on loopback.
class EnetPeers : public testpeers::LoopbackPeers {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running. Binding to loopback keeps the
    // hosts off the device's other interfaces, and the port is picked anew for each test.
    void SetUp() override {
        ASSERT_TRUE(enet.ready());
        enet.bind_address = "127.0.0.1";
        port = free_udp_port();
    }
    // All peers of a test share the one network object and port, so two of them hosting at once
    // collide.
    testpeers::Peer& add(const std::string& name) { return add_on(enet, port, name); }

    tob::EnetNetwork enet;
    uint16_t port = 0;
};

TEST_F(EnetPeers, HostAndTwoClientsAgreeOnPlayersPartsAndPhases) {
    auto& host = add("방장");
    ASSERT_EQ(host.net->host_game(), "");
    // Shortened before host_begin() so that the round reaches SEEK after about 0.6 seconds.
    RoundStage::times(*host.game).wait = 0.3;
    RoundStage::times(*host.game).hide = 0.3;
    host.game->host_begin(1);
    auto& a = add("가");
    auto& b = add("나");
    a.net->join_game("127.0.0.1");
    // The spaces are deliberate: an address typed with blanks around it must still connect.
    b.net->join_game(" 127.0.0.1 ");
    // Three are the host and two clients; the bot is not registered as a player.
    ASSERT_TRUE(run_until([&] { return a.net->online && b.net->online && host.net->players.size() == 3; }));
    ASSERT_TRUE(run_until([&] { return a.game->round().phase == SEEK && b.game->round().phase == SEEK; }));
    for (auto* p : {&a, &b}) {
        EXPECT_EQ(p->net->players, host.net->players);
        EXPECT_EQ(p->game->round().participants, host.game->round().participants);
        EXPECT_EQ(p->game->round().round_id, host.game->round().round_id);
        EXPECT_EQ(p->game->round().map_id, host.game->round().map_id);
        EXPECT_NEAR(p->net->server_time(), host.net->server_time(), 0.02);
        EXPECT_GE(p->net->my_id(), tob::PEER_ID_MIN);
    }
    EXPECT_NE(a.net->my_id(), b.net->my_id());

    int from = 0;
    b.net->state_received.connect([&](int id, const PawnState&) { from = id; });
    ASSERT_TRUE(run_until([&] {
        // Sent again on every pass, so the test does not hang on a single state getting through.
        a.net->send_state({1, 2, 3}, 0.0f, 1, -1);
        return from != 0;
    }));
    // The state must arrive under the sender's id, not under that of the host both clients are
    // connected to.
    EXPECT_EQ(from, a.net->my_id());

    std::string lost;
    b.net->disconnected.connect([&](std::string m) { lost = m; });
    host.net->leave();
    ASSERT_TRUE(run_until([&] { return !lost.empty(); }));
    EXPECT_EQ(lost, "방장과 연결이 끊어졌어요.");
}

TEST_F(EnetPeers, PortHeldByAnotherHostGivesTheErrorAndNothingRuns) {
    auto& first = add("첫째");
    auto& second = add("둘째");
    ASSERT_EQ(first.net->host_game(), "");
    EXPECT_EQ(second.net->host_game(), "방을 만들 수 없어요: 이 기기의 다른 게임이 이미 포트 " +
                                           std::to_string(port) + "번을 쓰고 있어요.");
    EXPECT_FALSE(second.net->online);
    // Succeeds although the port is in use, because the user is this same peer.
    EXPECT_EQ(first.net->host_game(), "");  // re-hosting releases the port before taking it again
}

TEST_F(EnetPeers, AddressThatIsNoNumberFailsAtOnce) {
    auto& client = add("손님");
    std::vector<std::string> failed;
    client.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    client.net->join_game("not-an-address");
    // Checked without running any frames: the failure has to be raised inside join_game() itself.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "접속할 수 없어요: not-an-address");
    EXPECT_FALSE(client.net->joining());
}

// Silence is death, from either end: nothing at all arriving for three seconds is noticed, long
// before ENet's reliable time-out would say so.
TEST_F(EnetPeers, AHostThatVanishesIsNoticedWithinThreeSeconds) {
    auto& host = add("방장");
    ASSERT_EQ(host.net->host_game(), "");
    auto& client = add("손님");
    client.net->join_game("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return client.net->online; }));
    std::string lost;
    client.net->disconnected.connect([&](std::string m) { lost = m; });
    // The host stops answering without saying goodbye, as a device that dropped off the Wi-Fi would.
    host.net->processing = false;
    const double vanished = clock.now_sec();
    // The wait is far longer than the three seconds allowed, so a late notice fails the next
    // check, which shows the time it took.
    ASSERT_TRUE(run_until([&] { return !lost.empty(); }, 12.0));
    EXPECT_LT(clock.now_sec() - vanished, 3.0);
    EXPECT_EQ(lost, "방장과 연결이 끊어졌어요.");
}

TEST_F(EnetPeers, AClientThatVanishesLeavesTheHostsListWithinThreeSeconds) {
    auto& host = add("방장");
    ASSERT_EQ(host.net->host_game(), "");
    auto& stays = add("남는 사람");
    auto& vanishes = add("사라질 사람");
    stays.net->join_game("127.0.0.1");
    vanishes.net->join_game("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return stays.net->players.size() == 3 && vanishes.net->online; }));
    vanishes.net->processing = false;
    const double vanished = clock.now_sec();
    // Watches the other client's list, so the host must both drop the silent peer and tell those
    // who stay.
    ASSERT_TRUE(run_until([&] { return stays.net->players.size() == 2; }, 12.0));
    // A frozen peer still flushes at the end of its frames, and so sends ENet's next ping: half a
    // second more than a device that is really gone.
    EXPECT_LT(clock.now_sec() - vanished, 3.5);
    EXPECT_FALSE(host.net->players.contains(vanishes.net->my_id()));
    EXPECT_TRUE(stays.net->online);
}

TEST_F(EnetPeers, AClientOverTheLimitOrOfAnotherBuildIsTurnedAwayWithItsReason) {
    tob::EnetNetwork& net = enet;
    int error = 0;
    // Room for one client, and build number 7, which a joiner has to match.
    auto host = net.host(port, 1, error, 7);
    ASSERT_TRUE(host);
    auto first = net.join("127.0.0.1", port, 7);
    std::optional<tob::JoinRefusal> second_failed, other_failed;
    bool first_in = false;
    first->connected.connect([&] { first_in = true; });
    std::unique_ptr<tob::Transport> second, other;
    const double end = clock.now_sec() + 5.0;
    while (!(first_in && second_failed && other_failed) && clock.now_sec() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The others ask only once the first is in, so the single place is surely taken.
        if (first_in && !second) {
            second = net.join("127.0.0.1", port, 7);
            second->connection_failed.connect([&](tob::JoinRefusal why) { second_failed = why; });
            // The host is full for this one too, yet the different build must be the reason given.
            other = net.join("127.0.0.1", port, 8);
            other->connection_failed.connect([&](tob::JoinRefusal why) { other_failed = why; });
        }
        // There is no Net here to drive the transports, so each is polled by hand. The later two
        // are null until created.
        for (auto* t : {host.get(), first.get(), second.get(), other.get()})
            if (t) t->poll();
    }
    EXPECT_TRUE(first_in);
    EXPECT_EQ(second_failed, tob::JoinRefusal::FULL);
    EXPECT_EQ(other_failed, tob::JoinRefusal::OTHER_VERSION);
    // Clients that were turned away must not remain among the host's peers.
    EXPECT_EQ(host->peers().size(), 1u);
}

TEST_F(EnetPeers, ConnectRequestsThatAreNeverCompletedDoNotKeepAPlayerOut) {
    auto& host = add("방장");
    ASSERT_EQ(host.net->host_game(), "");
    // Every slot the host has, taken by a request that never answers the host's reply.
    std::vector<std::unique_ptr<tob::Transport>> half_open;
    // Each request carries the right fingerprint, so none is refused for its build. flush() sends
    // it, and as nothing polls these transports the handshake stays half done. The vector keeps
    // them alive for the whole test.
    for (int i = 0; i < 8 * (MAX_CLIENTS + 1); ++i) {
        half_open.push_back(enet.join("127.0.0.1", port, host.net->rpc().fingerprint()));
        half_open.back()->flush();
    }
    // The condition never holds, so this simply gives the host 0.3 seconds to take in the
    // requests.
    run_until([] { return false; }, 0.3);
    auto& player = add("손님");
    std::vector<std::string> failed;
    player.net->join_failed.connect([&](std::string m) { failed.push_back(m); });
    player.net->join_game("127.0.0.1");
    // Waits a second beyond the join time-out, so that a failed join reports itself before the
    // wait ends.
    EXPECT_TRUE(run_until([&] { return player.net->online || !failed.empty(); }, Net::JOIN_TIMEOUT + 1.0));
    EXPECT_TRUE(player.net->online);
    EXPECT_TRUE(failed.empty()) << failed.front();
}

// Connect requests that are never completed, 64 of them every half second from one socket: a player
// who asks meanwhile is in within a second.
TEST_F(EnetPeers, APlayerJoinsWithinASecondWhileHalfOpenHandshakesPourIn) {
    auto& host = add("방장");
    ASSERT_EQ(host.net->host_game(), "");
    const uint32_t build = host.net->rpc().fingerprint();
    std::deque<ENetHost*> floods;
    double next = clock.now_sec();
    const auto flood = [&] {
        if (clock.now_sec() < next) return;
        // Added to the planned time and not to the current one, so a slow pass does not lower the
        // rate.
        next += 0.5;
        ENetHost* h = enet_host_create(nullptr, 64, tob::TRANSPORT_CHANNELS, 0, 0);
        ASSERT_TRUE(h);
        // Both ends must use the same checksum, or the requests would be thrown away before they
        // take up anything.
        h->checksum = enet_crc32;
        ENetAddress at{};
        enet_address_set_host_ip(&at, "127.0.0.1");
        at.port = port;
        for (int i = 0; i < 64; ++i) enet_host_connect(h, &at, tob::TRANSPORT_CHANNELS, build);
        // Sends the requests without servicing the host, so the replies are never read.
        enet_host_flush(h);
        floods.push_back(h);
        // Forgotten without a word after a few seconds; meanwhile the host's replies go unread.
        if (floods.size() > 8) {
            // One batch every half second with eight kept lets each live about four seconds.
            enet_host_destroy(floods.front());
            floods.pop_front();
        }
    };
    // Builds up 2.5 seconds of flood, some 320 requests or more, before the player asks.
    run_until(
        [&] {
            flood();
            return false;
        },
        2.5);
    auto& player = add("손님");
    player.net->join_game("127.0.0.1");
    const double asked = clock.now_sec();
    // The flood goes on during the join. The limit of four seconds lets a slow join be measured
    // and not just cut off.
    run_until(
        [&] {
            flood();
            return player.net->online;
        },
        4.0);
    const double took = clock.now_sec() - asked;
    // Freed before the checks, and the wait above is no ASSERT, so a failed join still gets here.
    for (ENetHost* h : floods) enet_host_destroy(h);
    EXPECT_TRUE(player.net->online);
    EXPECT_LT(took, 1.0);
}

}  // namespace
