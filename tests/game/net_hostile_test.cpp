#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "peers.h"
#include "support/round_stage.h"

using namespace game;
using testpeers::Peer;
using testpeers::Peers;

namespace {

// What a peer knows, and how often it was told something.
struct Seen {
    Participants parts;
    std::vector<double> phase_record;
    PlayerRegistry players;
    std::string host_name;
    double offset = 0.0;
    bool operator==(const Seen&) const = default;
};

Seen seen(const Peer& p) {
    const Game& g = *p.game;
    return {g.round().participants,
            {double(g.round().phase), g.round().phase_end, double(g.round().round_id),
             double(g.round().map_seed), double(g.round().winner), double(g.round().map_id)},
            p.net->players,
            p.net->host_name,
            p.net->clock_offset()};
}

class Hostile : public ::testing::Test {
  protected:
    void SetUp() override {
        host = &w.add("방장");
        ASSERT_EQ(host->net->host_game(), "");
        RoundStage::times(*host->game).wait = 1000.0;
        host->game->host_begin(2);
        victim = &w.join("피해자");
        attacker = &w.join("공격자");
        w.run(1.0);
        ASSERT_TRUE(victim->net->online);
        ASSERT_TRUE(attacker->net->online);
        for (Peer* p : {host, victim}) {
            p->game->participants_changed.connect([this] { ++events; });
            p->game->phase_changed.connect([this] { ++events; });
            p->game->caught.connect([this](int, int) { ++events; });
            p->game->hint.connect([this] { ++events; });
            p->game->bots_received.connect([this](std::vector<BotState>) { ++events; });
            p->game->dizzied.connect([this](int) { ++events; });
            p->game->taunted.connect([this](int) { ++events; });
            p->net->players_changed.connect([this] { ++events; });
            p->net->joined_game.connect([this] { ++events; });
        }
        before_host = seen(*host);
        before_victim = seen(*victim);
    }
    // Raw bytes from the attacker to the host, as its call layer would frame a call.
    void send_call(const char* call, bool to_all, tob::WireWriter args, int channel, tob::Delivery mode) {
        tob::WireWriter w;
        const int index = attacker->net->rpc().call_index(call);
        ASSERT_GE(index, 0) << call;
        w.varint(static_cast<uint64_t>(index) << 1 | (to_all ? 1 : 0));
        w.bytes(args.data());
        attacker->net->rpc().transport()->send(tob::PEER_HOST, channel, mode, w.data());
    }
    void expect_untouched() {
        w.run(1.0);
        EXPECT_EQ(seen(*host), before_host);
        EXPECT_EQ(seen(*victim), before_victim);
        EXPECT_EQ(events, 0);
        EXPECT_TRUE(victim->net->online);
    }

    Peers w{tob::MemoryNetwork::Conditions{0.01, 0.0, 0.0, 5}};
    Peer* host = nullptr;
    Peer* victim = nullptr;
    Peer* attacker = nullptr;
    int events = 0;
    Seen before_host, before_victim;
};

// What a host (or something posing as one) sends is held to sane values before a joiner uses it:
// a phase end in the far future or at infinity, and a second welcome that would move the clock.
class FakeHost : public Hostile {
  protected:
    void send_to_victim(const char* call, tob::WireWriter args) {
        tob::WireWriter msg;
        const int index = host->net->rpc().call_index(call);
        ASSERT_GE(index, 0) << call;
        msg.varint(static_cast<uint64_t>(index) << 1);
        msg.bytes(args.data());
        host->net->rpc().transport()->send(victim->net->my_id(), 0, tob::Delivery::RELIABLE, msg.data());
        w.run(0.1);
    }
};

TEST_F(FakeHost, PhaseEndsAreHeldWithinAnHourOfNow) {
    for (const double end : {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e10, -1e10, 2147483648.0 * 4}) {
        tob::WireWriter args;
        args.svarint(SEEK);
        args.f64(end);
        for (int v : {1, 7, -1, 0}) args.svarint(v);  // round, seed, winner, map
        send_to_victim("_s_phase", std::move(args));
        // The call layer refuses what no clock can say (infinity); what it lets through is held here.
        if (std::isfinite(end)) {
            ASSERT_EQ(victim->game->round().phase, SEEK) << end;
        }
        EXPECT_TRUE(std::isfinite(victim->game->round().phase_end)) << end;
        EXPECT_LE(victim->game->time_left(), MAX_PHASE_TIME) << end;
        EXPECT_GE(victim->game->round().phase_end, victim->net->server_time() - MAX_PHASE_TIME - 1.0) << end;
    }
}

// A map is an index into the map table, on the wire as anywhere: a phase naming one past its ends
// is refused whole, while a host's own choice of any number is wrapped once, by the table.
TEST_F(FakeHost, APhaseWithAMapOutsideTheTableIsRefused) {
    const int map = victim->game->round().map_id;
    for (const int bad : {maps::MAP_COUNT, -1, 1000}) {
        tob::WireWriter args;
        args.svarint(SEEK);
        args.f64(host->net->server_time() + 10.0);
        for (int v : {1, 7, -1, bad}) args.svarint(v);  // round, seed, winner, map
        send_to_victim("_s_phase", std::move(args));
        EXPECT_EQ(victim->game->round().map_id, map) << bad;
        EXPECT_EQ(victim->game->round().phase, WAIT) << bad;
    }
    EXPECT_EQ(victim->net->rpc().dropped(tob::PEER_HOST, tob::Drop::OUT_OF_RANGE), 3u);
    host->game->choose_map(maps::MAP_COUNT + 2);
    EXPECT_EQ(host->game->map_choice(), 2);
    host->game->choose_map(-1);
    EXPECT_EQ(host->game->map_choice(), -1);
}

TEST_F(FakeHost, ASecondWelcomeMovesNoClock) {
    const double offset = victim->net->clock_offset();
    int joined = 0;
    victim->net->joined_game.connect([&] { ++joined; });
    tob::WireWriter args;
    args.f64(host->net->server_time() + 1e9);
    args.str("가짜");
    send_to_victim("_welcome", std::move(args));
    EXPECT_EQ(victim->net->clock_offset(), offset);
    EXPECT_EQ(victim->net->host_name, "방장");
    EXPECT_EQ(joined, 0);
}

TEST_F(Hostile, HostOnlyCallsFromAClientChangeNothingAnywhere) {
    Participants forged;
    forged[attacker->net->my_id()] = {"왕", 0, false, SEEKER, 999};
    PlayerRegistry registry;
    registry[attacker->net->my_id()] = {"왕", 0, 0};
    auto args = [](const auto& record) {
        tob::WireWriter w;
        tob::put_record(w, record);
        return w;
    };
    using D = tob::Delivery;
    for (bool to_all : {false, true}) {
        send_call("_s_parts", to_all, args(ParticipantTable{forged}), 0, D::RELIABLE);
        send_call("_s_phase", to_all, args(PhaseRecord{RESULT, 1e9, 77, 5, SEEKER, 3}), 0, D::RELIABLE);
        send_call("_caught_msg", to_all, args(Catch{1, attacker->net->my_id()}), 0, D::RELIABLE);
        send_call("_hint_msg", to_all, args(tob::NoArgs{}), 0, D::RELIABLE);
        send_call("_bots", to_all, args(BotStates{{{BOT_BASE, {}, 0, 0, 0}}}), 1, D::UNRELIABLE_ORDERED);
        send_call("_welcome", to_all, args(Welcome{12345.0, "가짜"}), 0, D::RELIABLE);
        send_call("_sync_players", to_all, args(PlayerList{registry}), 0, D::RELIABLE);
        send_call("_pong", to_all, args(Pong{0.0, 1e9}), 2, D::UNRELIABLE);
        send_call("_dizzy", to_all, args(Dizzy{victim->net->my_id(), 1e9}), 0, D::RELIABLE);
        send_call("_taunt_msg", to_all, args(Taunt{attacker->net->my_id()}), 0, D::RELIABLE);
        RoundResult fake{1, HIDER, {}};
        fake.fates[attacker->net->my_id()] = {"왕", true, false, "", 0, 999};
        send_call("_s_result", to_all, args(fake), 0, D::RELIABLE);
    }
    expect_untouched();
    EXPECT_EQ(host->net->rpc().dropped(attacker->net->my_id(), tob::Drop::NOT_ALLOWED), 22u);
    EXPECT_EQ(victim->game->result(), RoundResult{});
}

// Swings and whistles the rules do not allow: in the waiting phase, a hider's swing, a seeker's
// whistle, a flood of whistles. The host turns each down and tells nobody.
TEST_F(Hostile, SwingsAndWhistlesOutsideTheRulesAreRefusedAndReachNobody) {
    using D = tob::Delivery;
    const int me = attacker->net->my_id();
    tob::WireWriter none;
    none.svarint(NO_PAWN);
    send_call("_req_catch", false, none, 0, D::RELIABLE);
    send_call("_req_taunt", false, {}, 0, D::RELIABLE);
    expect_untouched();
    EXPECT_EQ(host->net->rpc().dropped(me, tob::Drop::REFUSED), 2u) << "the waiting phase";

    // A round under way, the attacker hiding; the victim seeks (a silent hider would be caught).
    RoundStage::times(*host->game).hide = 0.2;
    RoundStage::times(*host->game).hint_every = 1000.0;
    host->game->new_round_now();
    for (auto& [id, p] : RoundStage::round(*host->game).participants)
        p.role = id == victim->net->my_id() ? SEEKER : HIDER;
    w.run(0.5);
    ASSERT_EQ(host->game->round().phase, SEEK);
    before_host = seen(*host);
    before_victim = seen(*victim);
    events = 0;
    tob::WireWriter at_host;
    at_host.svarint(1);
    send_call("_req_catch", false, at_host, 0, D::RELIABLE);
    expect_untouched();
    EXPECT_EQ(host->net->rpc().dropped(me, tob::Drop::REFUSED), 3u) << "a hider has no net";
    RoundStage::round(*host->game).participants.find(me)->role = SEEKER;
    before_host = seen(*host);
    send_call("_req_taunt", false, {}, 0, D::RELIABLE);
    expect_untouched();
    EXPECT_EQ(host->net->rpc().dropped(me, tob::Drop::REFUSED), 4u) << "a seeker does not whistle";
    EXPECT_EQ(host->game->taunt_left(me), 0.0);
    for (int i = 0; i < 10; ++i) send_call("_req_taunt", true, {}, 0, D::RELIABLE);
    expect_untouched();
    EXPECT_EQ(host->net->rpc().dropped(me, tob::Drop::REFUSED) +
                  host->net->rpc().dropped(me, tob::Drop::OVER_RATE) +
                  host->net->rpc().dropped(me, tob::Drop::NOT_ALLOWED),
              14u)
        << "ten whistles at once, none of them a hider's";
}

// A swing is shown on every screen, so the host relays only a seeker's own in the seeking, and no
// more than twice a second however fast it comes.
TEST_F(Hostile, SwingsReachOthersOnlyFromASeekerInTheSeekingForItsOwnPawnTwiceASecond) {
    const int me = attacker->net->my_id();
    const int them = victim->net->my_id();
    int swings_seen = 0;
    victim->game->swung.connect([&](int) { ++swings_seen; });
    const auto swing = [&](int id) {
        tob::WireWriter a;
        a.svarint(id);
        send_call("_swing", true, a, 2, tob::Delivery::UNRELIABLE);
    };
    const auto refused = [&] { return host->net->rpc().dropped(me, tob::Drop::REFUSED); };
    swing(me);
    w.run(1.0);
    EXPECT_EQ(refused(), 1u) << "the waiting phase";

    RoundStage::times(*host->game).hide = 0.2;
    RoundStage::times(*host->game).hint_every = 1000.0;
    host->game->new_round_now();
    for (auto& [id, p] : RoundStage::round(*host->game).participants) p.role = id == them ? SEEKER : HIDER;
    w.run(0.5);
    ASSERT_EQ(host->game->round().phase, SEEK);
    swing(me);
    w.run(1.0);
    EXPECT_EQ(refused(), 2u) << "a hider has no net";
    for (Peer* p : {host, victim}) RoundStage::round(*p->game).participants.find(me)->role = SEEKER;
    swing(them);
    w.run(1.0);
    EXPECT_EQ(refused(), 3u) << "another's pawn";
    swing(BOT_BASE);
    w.run(1.0);
    EXPECT_EQ(refused(), 4u) << "a bot, which only the host moves";
    EXPECT_EQ(swings_seen, 0);

    // Its own swings at 1,200 a second for three seconds: a second's worth, then two a second.
    for (int frame = 0; frame < 180; ++frame) {
        for (int i = 0; i < 20; ++i) swing(me);
        w.step();
    }
    w.run(0.5);
    EXPECT_GE(swings_seen, 4);
    EXPECT_LE(swings_seen, 2 + 2 * 3 + 1);
    EXPECT_GE(host->net->rpc().dropped(me, tob::Drop::OVER_RATE), 3600u - 9u - 40u);
}

TEST_F(Hostile, CallsMeantForTheHostAreIgnoredWhenRelayedToClients) {
    // A relayed _register or _ping reaches the other clients, which must not act on it.
    using D = tob::Delivery;
    tob::WireWriter ping;
    ping.f64(1.0);
    send_call("_ping", true, ping, 2, D::UNRELIABLE);
    tob::WireWriter catch_claim;
    catch_claim.svarint(1);
    send_call("_req_catch", true, catch_claim, 0, D::RELIABLE);
    expect_untouched();
}

TEST_F(Hostile, RandomBytesCrashNothingAndTouchNobodyElsesRecords) {
    tob::Pcg32 rng(2024);
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 20; ++i) {
            std::vector<uint8_t> bytes(rng.randi_range(0, 40));
            for (auto& b : bytes) b = static_cast<uint8_t>(rng.next_u32());
            // Mostly real call indices, so that the argument decoders are reached.
            if (!bytes.empty() && rng.randf() < 0.8) bytes[0] = static_cast<uint8_t>(rng.randi_range(0, 23));
            const int channel = static_cast<int>(rng.randi_range(0, 2));
            attacker->net->rpc().transport()->send(tob::PEER_HOST, channel, tob::Delivery::RELIABLE, bytes);
        }
        w.step();
    }
    w.run(1.0);
    EXPECT_GT(host->net->rpc().dropped(attacker->net->my_id()), 3000u);
    const int me = attacker->net->my_id();
    for (Peer* p : {host, victim}) {
        Seen now = seen(*p), then = p == host ? before_host : before_victim;
        // The attacker may rename itself and send states; everybody else's records stand.
        now.players.erase(me);
        then.players.erase(me);
        now.parts.erase(me);
        then.parts.erase(me);
        EXPECT_EQ(now.players, then.players);
        EXPECT_EQ(now.parts, then.parts);
        EXPECT_EQ(now.phase_record, then.phase_record);
        EXPECT_EQ(now.host_name, then.host_name);
        EXPECT_EQ(now.offset, then.offset);
    }
    EXPECT_TRUE(victim->net->online);
}

TEST_F(Hostile, RenamesReachTheOthersOnlyWhenTheyChangeSomethingAtMostOnceASecondTheLatestWinning) {
    int updates = 0;
    victim->net->players_changed.connect([&] { ++updates; });
    auto registration = [](const std::string& name) {
        tob::WireWriter w;
        tob::put_record(w, Registration{name, 0});
        return w;
    };
    // The name it already has, again and again: nothing for anybody.
    for (int i = 0; i < 50; ++i)
        send_call("_register", false, registration("공격자"), 0, tob::Delivery::RELIABLE);
    w.run(0.5);
    EXPECT_EQ(updates, 0);
    // A new name every time, for three seconds.
    for (int frame = 0, n = 0; frame < 180; ++frame) {
        for (int i = 0; i < 40; ++i)
            send_call("_register", false, registration("이름" + std::to_string(n++)), 0,
                      tob::Delivery::RELIABLE);
        w.step();
    }
    w.run(1.5);
    EXPECT_GE(updates, 3);
    EXPECT_LE(updates, 1 + 3 + 1);
    EXPECT_GT(host->net->rpc().dropped(attacker->net->my_id(), tob::Drop::OVER_RATE), 7000u);
    // Coalesced, not lost: the others end up with the name the host took last.
    const int me = attacker->net->my_id();
    EXPECT_EQ(victim->net->players.find(me)->name, host->net->players.find(me)->name);
    EXPECT_NE(host->net->players.find(me)->name, "공격자");
    EXPECT_TRUE(victim->net->online);
}

}  // namespace
