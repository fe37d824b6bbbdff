/*
 * Plays whole games between a host and its clients on one stepped network and checks the rules of
 * the round: roles, phases, catches, dizziness, whistles, scores and what late joiners learn. The
 * host judges and the clients follow, so a test acts on one peer, runs the peers for a moment to
 * let messages arrive, and then compares both sides. Durations and roles are set by hand through
 * RoundStage; a duration has to be set before the phase that uses it begins. Handlers are
 * connected before the action whose signals they record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "game/level/maps.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;
using testpeers::Peer;
using testpeers::Peers;

namespace {

// Runs until `done` holds or `limit` seconds have passed; returns whether it holds.
template <typename F>
bool run_until(Peers& w, F done, double limit = 60.0) {
    // Each step counts as a sixtieth of a second, so the default limit is about 3600 steps. `done`
    // is asked before each step, so a condition that already holds costs no time, and once more at
    // the end, so one met by the very last step still counts.
    for (double t = 0; t < limit && !done(); t += 1.0 / 60) w.step();
    return done();
}

TEST(Game, JoiningClientHearsWelcomeRegistryTableAndPhaseInThatOrder) {
    Peers w({0.02, 0.0, 0.0, 1});
    auto& host = w.host("방장", 2);
    auto& client = w.add("손님");
    // The peer is made with `add` and joins only after the four handlers are connected, so nothing
    // is missed. Comparing the whole list also fails on an event that comes twice.
    std::vector<std::string> heard;
    client.net->joined_game.connect([&] { heard.push_back("welcome"); });
    client.net->players_changed.connect([&] { heard.push_back("registry"); });
    client.game->participants_changed.connect([&] { heard.push_back("parts"); });
    client.game->phase_changed.connect([&] { heard.push_back("phase"); });
    client.net->join_game("127.0.0.1");
    w.run(0.5);
    const std::vector<std::string> want = {"welcome", "registry", "parts", "phase"};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(client.game->round().participants, host.game->round().participants);
    EXPECT_EQ(client.game->round().participants.size(), 4u);
    EXPECT_EQ(client.game->round().phase, WAIT);
    // The end of the phase is a moment on the server's clock, not a remaining time, so host and
    // client can hold exactly the same number.
    EXPECT_EQ(client.game->round().phase_end, host.game->round().phase_end);
    EXPECT_EQ(client.game->round().map_seed, host.game->round().map_seed);
}

// Swings are for everybody to see: each peer tells of its own seeker's, only the host of its bots',
// and nobody of a hider's.
TEST(Game, SwingsReachEveryOtherPeerFromTheirOwnSeekerOrTheHostsBots) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& a = w.join("하나");
    auto& b = w.join("둘");
    // Both clients need the full table of host, bot and two clients first, because the loop below
    // dereferences what `find` returns on every peer.
    ASSERT_TRUE(run_until(w, [&] {
        return b.game->round().participants.size() == 4 && a.game->round().participants.size() == 4;
    }));
    const int bot = BOT_BASE, ida = a.net->my_id(), idb = b.net->my_id();
    // Phase and roles are written into each peer's own copy of the round, so that the sender, the
    // host and the receivers all judge a swing by the same table.
    for (Peer* p : {&host, &a, &b}) {
        RoundStage::round(*p->game).phase = SEEK;
        RoundStage::round(*p->game).participants.find(ida)->role = SEEKER;
        RoundStage::round(*p->game).participants.find(bot)->role = SEEKER;
        RoundStage::round(*p->game).participants.find(idb)->role = HIDER;
    }
    std::vector<int> host_saw, a_saw, b_saw;
    host.game->swung.connect([&](int id) { host_saw.push_back(id); });
    a.game->swung.connect([&](int id) { a_saw.push_back(id); });
    b.game->swung.connect([&](int id) { b_saw.push_back(id); });
    a.game->send_swing(ida);     // a seeker's own swing
    a.game->send_swing(bot);     // not a's to tell
    b.game->send_swing(idb);     // a hider has no net
    host.game->send_swing(bot);  // the host's bot
    w.run(0.3);
    // The bot's swing is absent here for two reasons: the claim from `a` about a bot it does not
    // own was turned down, and the host does not hear the swing it sent itself.
    EXPECT_EQ(host_saw, (std::vector<int>{ida}));
    // The two swings come from different senders, so their order of arrival is not part of the
    // rule. Sorting puts the bot first because BOT_BASE is lower than a client's id.
    std::sort(b_saw.begin(), b_saw.end());
    EXPECT_EQ(b_saw, (std::vector<int>{bot, ida}));
    EXPECT_EQ(a_saw, (std::vector<int>{bot})) << "a sender does not hear its own swing back";
}

TEST(Game, HostAloneWithoutBotsWaitsQuietlyUntilSomebodyJoins) {
    Peers w;
    auto& host = w.host("방장", 0);
    int phase_events = 0;
    host.game->phase_changed.connect([&] { ++phase_events; });
    const double first_end = host.game->round().phase_end;
    w.run(30.0);
    EXPECT_EQ(host.game->round().phase, WAIT);
    // The deadline is moved on again and again while the host is alone: after 30 s it lies more
    // than 20 s past the first one, yet at most 2 s ahead of now. No phase signal may fire for
    // this, since the phase stays WAIT.
    EXPECT_GT(host.game->round().phase_end, first_end + 20.0);
    EXPECT_LE(host.game->round().phase_end, host.net->server_time() + 2.0);
    EXPECT_EQ(phase_events, 0);

    // Join right after the deadline moved on, so that it is two seconds ahead.
    ASSERT_TRUE(run_until(w, [&] { return host.game->round().phase_end - host.net->server_time() > 1.95; }));
    auto& client = w.join("손님");
    w.run(0.2);
    EXPECT_EQ(client.game->round().phase, WAIT);
    EXPECT_EQ(client.game->round().phase_end, host.game->round().phase_end);
    EXPECT_LE(client.game->time_left(), 2.0);
    // At most two seconds of the wait were left when the client joined, so 2.1 s is enough only if
    // joining does not start the wait afresh.
    EXPECT_TRUE(run_until(
        w, [&] { return host.game->round().phase == HIDE; }, 2.1));
    w.run(0.2);
    EXPECT_EQ(client.game->round().phase, HIDE);
    EXPECT_EQ(client.game->round().round_id, 1);
}

TEST(Game, SixParticipantsGiveTwoSeekersAndFiveGiveOne) {
    // The host plays too, so each pair stands for one participant more than its bots: 5 bots make
    // 6 participants and 2 seekers, 4 make 5 and 1 seeker, and 1 makes 2 and 1 seeker.
    for (auto [bots, seekers] : {std::pair{5, 2}, std::pair{4, 1}, std::pair{1, 1}}) {
        Peers w;
        auto& host = w.host("방장", bots);
        ASSERT_TRUE(run_until(w, [&] { return host.game->round().phase == HIDE; }));
        EXPECT_EQ(host.game->round().count_role(SEEKER), seekers) << bots << " bots";
        EXPECT_EQ(host.game->round().count_role(HIDER), bots + 1 - seekers);
        // Roles are drawn anew each round, so the count is checked over many draws: chance may
        // decide who seeks, but not how many.
        for (int i = 0; i < 30; ++i) {
            host.game->new_round_now();
            EXPECT_EQ(host.game->round().count_role(SEEKER), seekers);
        }
    }
}

TEST(Game, RandomMapNeverRepeatsAndAChosenMapAlwaysHolds) {
    Peers w;
    auto& host = w.host("방장", 3);
    std::set<int> seen;
    // Starts from the map shown before the first round, so the first draw may not repeat that one
    // either.
    int previous = host.game->round().map_id;
    for (int i = 0; i < 200; ++i) {
        host.game->new_round_now();
        EXPECT_NE(host.game->round().map_id, previous);
        EXPECT_GE(host.game->round().map_id, 0);
        EXPECT_LT(host.game->round().map_id, maps::MAP_COUNT);
        previous = host.game->round().map_id;
        seen.insert(previous);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(maps::MAP_COUNT));
    // A chosen map overrides the rule against repeats: map 4 has to come five times in a row.
    host.game->choose_map(4);
    for (int i = 0; i < 5; ++i) {
        host.game->new_round_now();
        EXPECT_EQ(host.game->round().map_id, 4);
    }
}

TEST(Game, RoleDrawFavoursFreshParticipantsAndHumans) {
    Peers w;
    auto& host = w.host("방장", 1);              // the host and one bot: one seeker a round
    std::map<std::pair<int, bool>, int> counts;  // (seeker id, was seeker last round)
    // Zero is neither the host's id nor the bot's, so the first round is not counted as a repeat.
    int last = 0;
    const int rounds = 4000;
    for (int i = 0; i < rounds; ++i) {
        host.game->new_round_now();
        const int seeker = host.game->round().role_of(1) == SEEKER ? 1 : BOT_BASE;
        ++counts[{seeker, seeker == last}];
        last = seeker;
    }
    // After seeking, a participant's weight is 0.25 (× 1.7 for the human); the other's age is at least
    // 1, so the repeat chance stays well under a third.
    const int repeats = counts[{1, true}] + counts[{BOT_BASE, true}];
    // Going by those weights with the other's age at 1, the human repeats with a chance of 0.425 /
    // 1.425, about 0.30, and the bot with 0.25 / 1.95, about 0.13. Both lie below the limit of
    // 1333 in 4000. The lower limit of 100 shows that last round's seeker may still be drawn
    // again.
    EXPECT_LT(repeats, rounds / 3);
    EXPECT_GT(repeats, rounds / 40);
    const int human = counts[{1, true}] + counts[{1, false}];
    EXPECT_GT(human, rounds / 2);
}

// Puts the host's game into SEEK with the given seekers, everybody else hiding.
void enter_seek(Peers& w, Peer& host, std::set<int> seekers) {
    // The hiding time is shortened before the round starts, and the roles are replaced after the
    // draw but before SEEK begins; the 1.1 s run then carries the round over the 1.0 s of hiding.
    // Callers should name at least one participant as a seeker and leave at least one hider, as
    // the seeking ends when either side runs out. The short hiding time stays in force for later
    // rounds of the same game.
    RoundStage::times(*host.game).hide = 1.0;
    host.game->new_round_now();
    for (auto& [id, p] : RoundStage::round(*host.game).participants)
        p.role = seekers.contains(id) ? SEEKER : HIDER;
    w.run(1.1);
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_EQ(host.game->round().phase, SEEK);
}

TEST(Game, CatchingTheLastHiderEndsSeekWithTheSeekersWinning) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& client = w.join("손님");
    w.run(0.3);
    std::vector<std::pair<int, int>> caught;
    client.game->caught.connect([&](int t, int by) { caught.push_back({t, by}); });
    enter_seek(w, host, {1});
    // Claims are judged by distance, so all three need a position first. The client's travels over
    // the network and gets 0.1 s to arrive before it is claimed.
    host.game->report_position(1, {0, 0, 0});
    host.game->report_position(BOT_BASE, {2, 0, 0});
    client.net->send_state({1, 0, 0}, 0.0f, 0, -1);
    w.run(0.1);
    host.game->request_catch(client.net->my_id());
    // One of the two hiders is still free after the first catch, so the round must go on.
    EXPECT_EQ(host.game->round().phase, SEEK);
    host.game->request_catch(BOT_BASE);
    w.step();
    EXPECT_EQ(host.game->round().phase, RESULT);
    EXPECT_EQ(host.game->round().winner, SEEKER);
    w.run(0.2);
    EXPECT_EQ(client.game->round().winner, SEEKER);
    // Two points are one for each catch, so winning adds nothing for the seeker. A caught hider
    // turns seeker but gets no share of the win.
    EXPECT_EQ(client.game->round().participants.find(1)->score, 2);
    EXPECT_EQ(client.game->round().participants.find(BOT_BASE)->score, 0);
    EXPECT_EQ(client.game->round().participants.find(client.net->my_id())->score, 0);
    const std::vector<std::pair<int, int>> want = {{client.net->my_id(), 1}, {BOT_BASE, 1}};
    EXPECT_EQ(caught, want);
}

TEST(Game, WhenEverySeekerLeavesTheHidersWinTwoPointsEach) {
    Peers w;
    auto& host = w.host("방장", 2);
    auto& seeker = w.join("술래");
    w.run(0.3);
    enter_seek(w, host, {seeker.net->my_id()});
    // The client was the only seeker, so its leaving must end the round at once, long before the
    // seeking time is over.
    seeker.net->leave();
    w.run(0.2);
    EXPECT_EQ(host.game->round().phase, RESULT);
    EXPECT_EQ(host.game->round().winner, HIDER);
    for (int id : {1, BOT_BASE, BOT_BASE + 1}) EXPECT_EQ(host.game->round().participants.find(id)->score, 2);
}

TEST(Game, SeekEndsWithTheHidersWinningWhenTimeRunsOutAndHintsComeOnTime) {
    Peers w;
    auto& host = w.host("방장", 2);
    int hints = 0;
    host.game->hint.connect([&] { ++hints; });
    RoundStage::times(*host.game).seek = 50.0;
    enter_seek(w, host, {BOT_BASE});
    // The seeking is already about 0.1 s old here, as the helper runs 1.1 s over a 1.0 s hiding
    // time. This run brings it to about 49.1 s, past the hints at 20 s and 40 s but short of the
    // end at 50 s, and the next 1.1 s crosses that end.
    w.run(49.0);
    EXPECT_EQ(hints, 2);  // at 20 s and 40 s
    EXPECT_EQ(host.game->round().phase, SEEK);
    w.run(1.1);
    EXPECT_EQ(host.game->round().phase, RESULT);
    EXPECT_EQ(host.game->round().winner, HIDER);
    EXPECT_TRUE(run_until(
        w, [&] { return host.game->round().phase == HIDE; }, 8.1));
    EXPECT_EQ(host.game->round().round_id, 2);
}

TEST(Game, LateJoinersSeekDuringSeekAndHideOtherwise) {
    Peers w;
    auto& host = w.host("방장", 2);
    enter_seek(w, host, {BOT_BASE});
    auto& late = w.join("늦은이");
    w.run(0.3);
    EXPECT_EQ(host.game->round().role_of(late.net->my_id()), SEEKER);
    EXPECT_EQ(late.game->my_role(), SEEKER);
    // Starts a new round, which draws the roles again and returns to HIDE. The 1.0 s of hiding
    // left by the helper must not pass before the second joiner is checked.
    host.game->new_round_now();
    auto& later = w.join("더 늦은이");
    w.run(0.3);
    EXPECT_EQ(host.game->round().phase, HIDE);
    EXPECT_EQ(host.game->round().role_of(later.net->my_id()), HIDER);
}

// A client seeker's claims on the host and a bot, judged by the positions the host has heard.
TEST(Game, CatchClaimsNeedNearbyPositionsTheHostHeardWithinASecond) {
    struct Case {
        const char* what;
        std::optional<glm::vec3> seeker_at;  // none: it never says where it is
        std::optional<glm::vec3> target_at;
        double target_age;  // seconds since the host last heard of the target
        int target;         // 1: the host, else the bot
        bool caught;
    };
    const glm::vec3 o{0.0f};
    // The first two rows bracket the reach: 12.9 units is a catch and 13.5 is not. The others take
    // away one condition at a time, either a position nobody gave or one that has grown old.
    const Case cases[] = {
        {"within reach", o, glm::vec3{12.9f, 0, 0}, 0.0, 1, true},
        {"too far", o, glm::vec3{13.5f, 0, 0}, 0.0, 1, false},
        {"a bot within reach", o, glm::vec3{2, 0, 0}, 0.0, BOT_BASE, true},
        {"a bot nobody placed", o, std::nullopt, 0.0, BOT_BASE, false},
        {"a seeker that never said where it is", std::nullopt, glm::vec3{1, 0, 0}, 0.0, 1, false},
        {"a target last heard of too long ago", o, glm::vec3{1, 0, 0}, 1.5, 1, false},
    };
    for (const Case& c : cases) {
        Peers w;
        auto& host = w.host("방장", 1);
        auto& seeker = w.join("술래");
        w.run(0.3);
        enter_seek(w, host, {seeker.net->my_id()});
        // The target's position comes first and is left to age, and the seeker's is sent last, so
        // only the target's can be stale. The 0.1 s that lets the seeker's state arrive adds to
        // the age: the last row is judged at about 1.6 s, the rows with age 0 at about 0.1 s.
        if (c.target_at) host.game->report_position(c.target, *c.target_at);
        w.run(c.target_age);
        if (c.seeker_at) seeker.net->send_state(*c.seeker_at, 0.0f, 0, -1);
        w.run(0.1);
        seeker.game->request_catch(c.target);
        w.run(0.1);
        // A caught hider becomes a seeker, so the target's role tells whether the claim was
        // believed. The other hider stays free, which keeps a single catch from ending the round.
        EXPECT_EQ(host.game->round().role_of(c.target) == SEEKER, c.caught) << c.what;
        EXPECT_EQ(host.game->round().participants.find(seeker.net->my_id())->score, c.caught ? 1 : 0)
            << c.what;
    }
}

// A seeker that jumps farther than it could walk is not believed: the host keeps where it was, and
// the other players do not see the jump either.
TEST(Game, ATeleportingSeekerIsRefusedAndTheLastGoodPositionKept) {
    Peers w;
    auto& host = w.host("방장", 0);
    auto& seeker = w.join("술래");
    auto& other = w.join("구경꾼");
    w.run(0.3);
    enter_seek(w, host, {seeker.net->my_id()});
    w.run(ROUND_START_GRACE);
    // Gathers the seeker's positions as the third player receives them, to show that a refused
    // state is not passed on either.
    std::vector<glm::vec3> seen;
    other.net->state_received.connect([&](int id, const PawnState& s) {
        if (id == seeker.net->my_id()) seen.push_back(s.pos);
    });
    // The host stands at 40, about 34 units from where the seeker last was in good faith and one
    // unit from where it will claim to be. If the jump to 39 were believed, the claim would be a
    // catch.
    host.game->report_position(1, {40, 0, 0});
    const int me = seeker.net->my_id();
    // Walking there step by step is believed; so is a fall.
    for (int step = 0; step < 10; ++step) {
        // 0.8 units every 0.05 s is 16 units a second, a speed the host accepts.
        seeker.net->send_state({0.8f * float(step), 0, 0}, 0.0f, 1, -1);
        w.run(0.05);
    }
    const glm::vec3 fallen{7.0f, -8.0f, 0.0f};
    seeker.net->send_state(fallen, 0.0f, 3, -1);
    w.run(0.1);
    EXPECT_EQ(host.game->positions().find(me)->pos, fallen);
    const size_t walked = seen.size();
    // Then 32 units in a twentieth of a second, right before the claim.
    for (int tries = 0; tries < 5; ++tries) {
        seeker.net->send_state({39, 0, 0}, 0.0f, 1, -1);
        w.run(0.05);
        seeker.game->request_catch(1);
        w.run(0.05);
    }
    EXPECT_EQ(host.game->round().role_of(1), HIDER);
    EXPECT_EQ(host.game->positions().find(me)->pos, fallen);
    EXPECT_EQ(seen.size(), walked);
    // The five jumps alone give five refusals. The count may be higher, because a claim out of
    // reach makes the seeker dizzy and its next claims can be refused too.
    EXPECT_GE(host.net->rpc().dropped(me, tob::Drop::REFUSED), 5u);
}

// A hider that says nothing could be neither seen nor found: a few seconds into the round it is
// counted as caught, by nobody and for no points, and the round goes on without it hiding.
TEST(Game, AHiderThatSendsNoStateIsCountedAsCaughtAFewSecondsIntoTheRound) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& talks = w.join("말하는 사람");
    auto& silent = w.join("조용한 사람");
    w.run(0.3);
    // Counts the signal for a real catch, which must stay silent here: the silent hider changes
    // sides without a catcher.
    int caught = 0;
    host.game->caught.connect([&](int, int) { ++caught; });
    RoundStage::times(*host.game).hide = 100.0;
    host.game->new_round_now();
    for (auto& [id, p] : RoundStage::round(*host.game).participants) p.role = id == 1 ? SEEKER : HIDER;
    // A copy, not a reference, so the scores from before can be compared with the live table at
    // the end.
    const Participants before = host.game->round().participants;
    // The two loops stop half a second before and half a second after the limit. One client sends
    // its state every 0.05 s throughout, so silence is the only difference between the two. The
    // hiding time of 100 s keeps the phase from changing meanwhile.
    for (double t = 0; t < SILENT_LIMIT - 0.5; t += 0.05) {
        talks.net->send_state({1, 0, 0}, 0.0f, 0, -1);
        w.run(0.05);
    }
    EXPECT_EQ(host.game->round().role_of(silent.net->my_id()), HIDER);
    for (double t = 0; t < 1.0; t += 0.05) {
        talks.net->send_state({1, 0, 0}, 0.0f, 0, -1);
        w.run(0.05);
    }
    EXPECT_EQ(host.game->round().role_of(silent.net->my_id()), SEEKER);
    EXPECT_EQ(silent.game->my_role(), SEEKER);
    EXPECT_EQ(host.game->round().role_of(talks.net->my_id()), HIDER);
    EXPECT_EQ(host.game->round().role_of(BOT_BASE), HIDER);
    EXPECT_EQ(caught, 0);
    for (auto& [id, p] : host.game->round().participants) EXPECT_EQ(p.score, before.find(id)->score);
}

// Somebody who joins while hiders hide is one of them, and is heard from the moment it joins: the
// silence that counts is silence after joining, not the seconds of the round it missed.
TEST(Game, APlayerJoiningDuringTheHidingTimeHidesAndIsNotCountedAsSilent) {
    Peers w;
    auto& host = w.host("방장", 2);
    RoundStage::times(*host.game).hide = 100.0;
    host.game->new_round_now();
    // Makes the round older than the silence limit before anybody joins. If silence were counted
    // from the start of the round, the joiner would be taken for caught at once.
    w.run(SILENT_LIMIT + 1.0);
    auto& late = w.join("늦은 사람");
    w.run(0.3);
    const int id = late.net->my_id();
    ASSERT_TRUE(host.game->round().participants.contains(id));
    for (double t = 0; t < 1.0; t += 0.05) {
        late.net->send_state({1, 0, 0}, 0.0f, 0, -1);
        w.run(0.05);
    }
    EXPECT_EQ(host.game->round().role_of(id), HIDER);
    EXPECT_EQ(late.game->my_role(), HIDER);
    // Now the joiner stops sending, and the usual limit applies to it, counted from its last
    // state.
    w.run(SILENT_LIMIT + 0.5);
    EXPECT_EQ(host.game->round().role_of(id), SEEKER);
}

TEST(Game, ClaimsThatBreakARuleAreIgnored) {
    Peers w;
    auto& host = w.host("방장", 2);
    enter_seek(w, host, {BOT_BASE});
    const Participants before = host.game->round().participants;
    // `do_catch` takes the catcher first and the target second. BOT_BASE is the only seeker here,
    // so each of these calls breaks one condition.
    host.game->do_catch(BOT_BASE + 1, 1);     // a hider cannot catch
    host.game->do_catch(BOT_BASE, BOT_BASE);  // a seeker is no hider
    host.game->do_catch(BOT_BASE, 4242);      // nobody
    host.game->do_catch(4242, 1);
    EXPECT_EQ(host.game->round().participants, before);
    host.game->new_round_now();  // HIDE: too early
    // If the draw picked BOT_BASE + 1, the catcher named here is a hider and the target a seeker.
    // That claim must fail as well, so the count of one seeker holds for every draw.
    host.game->do_catch(host.game->round().role_of(1) == SEEKER ? 1 : BOT_BASE, BOT_BASE + 1);
    EXPECT_EQ(host.game->round().count_role(SEEKER), 1);
}

// A seeker's swings as the host judges them, and what every peer learns of the dizziness.
TEST(Game, AMissMakesASeekerDizzyThreeSecondsAndOneWithinTenSecondsOfTheLastFive) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& seeker = w.join("술래");
    w.run(0.3);
    const int me = seeker.net->my_id();
    // The waits below add up to more than 13 s, so the seeking is made long enough not to end in
    // between.
    RoundStage::times(*host.game).seek = 1000.0;
    enter_seek(w, host, {me});
    std::vector<int> host_heard, seeker_heard;
    host.game->dizzied.connect([&](int id) { host_heard.push_back(id); });
    seeker.game->dizzied.connect([&](int id) { seeker_heard.push_back(id); });
    struct Swing {
        const char* what;
        double after;  // seconds since the swing before
        double dizzy;  // how long it leaves the seeker dizzy; 0: refused
    };
    // The 0.1 s run after each swing adds to the gaps, so the swings come at about 0, 1.1, 3.3 and
    // 13.9 s. The third comes after the first dizziness has passed but within ten seconds of that
    // miss, so it costs more; the fourth comes 10.6 s after the third and costs the shorter time
    // again.
    const Swing swings[] = {
        {"a first miss", 0.0, DIZZY_TIME},
        {"while dizzy: refused", 1.0, 0.0},
        {"a miss 3.1 s after the last", 2.1, DIZZY_AGAIN_TIME},
        {"a miss 10.5 s after the last", 10.5, DIZZY_TIME},
    };
    size_t told = 0;
    for (const Swing& s : swings) {
        w.run(s.after);
        // The count of refusals runs on over the whole session, so it is read before each swing
        // and only the difference is checked.
        const uint64_t refused = host.net->rpc().dropped(me, tob::Drop::REFUSED);
        seeker.game->request_catch(NO_PAWN);
        w.run(0.1);
        if (s.dizzy == 0.0) {
            EXPECT_EQ(host.net->rpc().dropped(me, tob::Drop::REFUSED), refused + 1) << s.what;
            EXPECT_EQ(host_heard.size(), told) << s.what;
            continue;
        }
        ++told;
        EXPECT_EQ(host_heard, std::vector<int>(told, me)) << s.what;
        EXPECT_EQ(seeker_heard, std::vector<int>(told, me)) << s.what;
        // 0.1 s has passed since the swing, hence the subtraction; the margin of 0.05 s takes up
        // the travel time and the step length.
        for (Peer* p : {&host, &seeker}) EXPECT_NEAR(p->game->dizzy_left(me), s.dizzy - 0.1, 0.05) << s.what;
    }
    EXPECT_EQ(host.game->round().participants.find(me)->score, 0);
    w.run(DIZZY_TIME);
    EXPECT_EQ(seeker.game->dizzy_left(me), 0.0);
}

// A catch is no miss; a swing at a pawn out of reach is; nobody but a seeker in the seeking swings.
TEST(Game, OnlyASwingThatCatchesNobodyIsAMiss) {
    Peers w;
    auto& host = w.host("방장", 2);
    RoundStage::times(*host.game).seek = 1000.0;
    enter_seek(w, host, {1});
    int misses = 0;
    host.game->dizzied.connect([&](int) { ++misses; });
    host.game->report_position(1, {0, 0, 0});
    host.game->report_position(BOT_BASE, {2, 0, 0});
    host.game->report_position(BOT_BASE + 1, {30, 0, 0});
    // The result of `do_catch` says whether the swing was judged, not whether it caught somebody:
    // a miss gives true, a swing the rules refuse gives false.
    EXPECT_FALSE(host.game->do_catch(BOT_BASE, NO_PAWN)) << "a hider has no net";
    // The catch has to come before the miss, since a miss leaves the seeker dizzy and its next
    // swing would be refused. The second bot is still hiding, so the seeking goes on.
    EXPECT_TRUE(host.game->do_catch(1, BOT_BASE));
    EXPECT_EQ(host.game->round().role_of(BOT_BASE), SEEKER);
    EXPECT_EQ(misses, 0);
    EXPECT_TRUE(host.game->do_catch(1, BOT_BASE + 1)) << "judged: a miss";
    EXPECT_EQ(host.game->round().role_of(BOT_BASE + 1), HIDER);
    EXPECT_EQ(misses, 1);
    EXPECT_GT(host.game->dizzy_left(1), 0.0);
    host.game->new_round_now();
    EXPECT_FALSE(host.game->do_catch(host.game->round().role_of(1) == SEEKER ? 1 : BOT_BASE, NO_PAWN))
        << "hiding time";
    EXPECT_EQ(host.game->dizzy_left(1), 0.0) << "a new round starts everybody clear-headed";
}

TEST(Game, ANewRoundStartsEverySeekerClearHeadedHoweverShortTheHiding) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& seeker = w.join("술래");
    w.run(0.3);
    const int me = seeker.net->my_id();
    enter_seek(w, host, {me});
    seeker.game->request_catch(NO_PAWN);
    w.run(0.1);
    // More than 2 s of dizziness are left and only 0.5 s will pass, so about 1.5 s would remain in
    // the new SEEK if the new round did not clear it.
    ASSERT_GT(seeker.game->dizzy_left(me), 2.0);
    RoundStage::times(*host.game).hide = 0.2;
    host.game->new_round_now();
    w.run(0.5);
    for (Peer* p : {&host, &seeker}) {
        ASSERT_EQ(p->game->round().phase, SEEK);
        EXPECT_EQ(p->game->dizzy_left(me), 0.0) << p->net->my_id();
    }
}

// A whistle: only from a hider, only while the seekers seek, once every ten seconds, a point each.
TEST(Game, AHiderWhistlesForAPointOnceEveryTenSecondsOfTheSeeking) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& hider = w.join("숨은이");
    w.run(0.3);
    const int me = hider.net->my_id();
    std::vector<int> heard;
    hider.game->taunted.connect([&](int id) { heard.push_back(id); });
    // The round is set up here without `enter_seek`, because that helper runs straight through the
    // hiding time, in which the first whistle has to be refused.
    RoundStage::times(*host.game).hide = 1.0;
    RoundStage::times(*host.game).seek = 1000.0;
    host.game->new_round_now();
    for (auto& [id, p] : RoundStage::round(*host.game).participants) p.role = id == BOT_BASE ? SEEKER : HIDER;
    hider.game->request_taunt();
    w.run(0.2);
    EXPECT_TRUE(heard.empty()) << "the hiding time has no whistles";
    w.run(1.0);
    ASSERT_EQ(host.game->round().phase, SEEK);
    struct Press {
        const char* what;
        double after;
        bool heard;
    };
    // With the 0.1 s run after each press, the presses come at about 0, 5.1 and 10.3 s. The third
    // counts only if the refused one in between did not start the ten seconds again.
    const Press presses[] = {
        {"the first", 0.0, true},
        {"five seconds on", 5.0, false},
        {"ten seconds after the first", 5.1, true},
    };
    int points = 0;
    size_t whistles = 0;
    for (const Press& p : presses) {
        // Saying where it is all along, or the host would count it as caught.
        for (double t = 0; t < p.after; t += 0.05) {
            hider.net->send_state({1, 0, 0}, 0.0f, 0, -1);
            w.run(0.05);
        }
        hider.game->request_taunt();
        w.run(0.1);
        points += p.heard ? TAUNT_POINTS : 0;
        whistles += p.heard;
        // The list is filled on the whistling peer itself: unlike a swing, a whistle is also heard
        // by the one who sent it.
        EXPECT_EQ(heard, std::vector<int>(whistles, me)) << p.what;
        EXPECT_EQ(hider.game->round().participants.find(me)->score, points) << p.what;
    }
    EXPECT_GT(hider.game->taunt_left(me), 9.0);
    EXPECT_FALSE(host.game->do_taunt(BOT_BASE)) << "a seeker does not whistle";
    EXPECT_TRUE(host.game->do_taunt(1)) << "the host's own player may";
}

TEST(Game, APlayerWhoJoinsDuringTheResultGetsThatRoundsReveal) {
    Peers w;
    auto& host = w.host("방장", 2);
    RoundStage::times(*host.game).seek = 2.0;
    enter_seek(w, host, {BOT_BASE});
    ASSERT_TRUE(run_until(
        w, [&] { return host.game->round().phase == RESULT; }, 3.0));
    const RoundResult& r = host.game->result();
    EXPECT_EQ(r.round, host.game->round().round_id);
    EXPECT_EQ(r.winner, HIDER);
    for (int id : {1, BOT_BASE + 1}) {
        const RoundFate* f = r.fates.find(id);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->hider && !f->caught);
        EXPECT_EQ(f->gained, 2);
    }
    EXPECT_FALSE(r.fates.find(BOT_BASE)->hider);
    auto& late = w.join("늦은이");
    // The result is copied inside the handler, because a check made only after the run would also
    // pass if the reveal came later than the phase.
    RoundResult at_phase;
    late.game->phase_changed.connect([&] { at_phase = late.game->result(); });
    w.run(0.3);
    EXPECT_EQ(late.game->round().phase, RESULT);
    EXPECT_EQ(at_phase, r) << "the reveal is there when the phase arrives";
    EXPECT_EQ(late.game->result(), r);
    EXPECT_EQ(late.game->round().map_id, host.game->round().map_id);
    EXPECT_EQ(late.game->round().winner, HIDER);
}

TEST(Game, APlayerWhoComesBackUnderItsNameKeepsItsPointsForThisHosting) {
    Peers w;
    auto& host = w.host("방장", 1);
    auto& first = w.join("철수");
    w.run(0.3);
    // The bot is made the only seeker, so the client hides and may earn its point with a whistle;
    // the long seeking keeps the round from ending and adding points for a win.
    RoundStage::times(*host.game).seek = 1000.0;
    enter_seek(w, host, {BOT_BASE});
    ASSERT_TRUE(host.game->do_taunt(first.net->my_id()));
    w.run(0.2);
    first.net->leave();
    w.run(0.3);
    // Somebody with another name joins first, so the points can't simply go to the next player who
    // comes in.
    auto& other = w.join("영희");
    auto& again = w.join("철수");
    w.run(0.3);
    EXPECT_EQ(host.game->round().participants.find(again.net->my_id())->score, TAUNT_POINTS);
    EXPECT_EQ(again.game->round().participants.find(again.net->my_id())->score, TAUNT_POINTS);
    EXPECT_EQ(host.game->round().participants.find(other.net->my_id())->score, 0);
    // A new hosting starts everybody from nothing.
    again.net->leave();
    w.run(0.3);
    host.game->host_begin(1);
    auto& later = w.join("철수");
    w.run(0.3);
    EXPECT_EQ(host.game->round().participants.find(later.net->my_id())->score, 0);
}

TEST(Game, WhenFewerThanTwoAreLeftTheRoundEndsAndTheGameWaits) {
    for (int ph : {HIDE, SEEK, RESULT}) {
        Peers w;
        auto& host = w.host("방장", 0);
        auto& guest = w.join("손님");
        RoundStage::times(*host.game).hide = 1.0;
        RoundStage::times(*host.game).seek = 1.0;
        ASSERT_TRUE(run_until(
            w, [&] { return host.game->round().phase == ph; }, 20.0))
            << ph;
        int waits = 0;
        // Counts only the changes into WAIT: the game has to go back once, not again each time the
        // deadline moves while the host is alone.
        host.game->phase_changed.connect([&] { waits += host.game->round().phase == WAIT; });
        guest.net->leave();
        w.run(0.2);
        EXPECT_EQ(host.game->round().phase, WAIT) << ph;
        EXPECT_EQ(waits, 1) << ph;
        // The host may have been the seeker when the guest left, so this shows that the role is
        // put back for the wait.
        EXPECT_EQ(host.game->round().role_of(1), HIDER) << ph;
        w.run(30.0);
        EXPECT_EQ(host.game->round().phase, WAIT) << "alone, it keeps waiting " << ph;
        w.join("돌아온 손님");
        EXPECT_TRUE(run_until(
            w, [&] { return host.game->round().phase == HIDE; }, 10.0))
            << ph;
    }
}

TEST(Game, LoweringTheBotCountRemovesTheHighestBots) {
    Peers w;
    auto& host = w.host("방장", 4);
    auto& client = w.join("손님");
    w.run(0.3);
    host.game->set_bot_count(2);
    // If the client's call had any effect, the third and fourth bots checked below would be back.
    client.game->set_bot_count(8);  // ignored on clients
    w.run(0.2);
    for (Peer* p : {&host, &client}) {
        EXPECT_TRUE(p->game->round().is_bot(BOT_BASE));
        EXPECT_TRUE(p->game->round().is_bot(BOT_BASE + 1));
        EXPECT_FALSE(p->game->round().participants.contains(BOT_BASE + 2));
        EXPECT_FALSE(p->game->round().participants.contains(BOT_BASE + 3));
    }
    // A request above the limit is cut to 8, so the highest bot is BOT_BASE + 7.
    host.game->set_bot_count(20);
    EXPECT_EQ(host.game->bot_count(), 8);
    EXPECT_EQ(host.game->round().participants.find(BOT_BASE + 7)->name, "봇 보리");
    EXPECT_EQ(host.game->round().participants.find(BOT_BASE + 2)->char_, 7);
}

TEST(Game, BotStatesAreRelayedOnlyWhenSomebodyListens) {
    Peers w;
    auto& host = w.host("방장", 2);
    const std::vector<BotState> entries = {{BOT_BASE, {1, 2, 3}, 0.5f, 1, 7},
                                           {BOT_BASE + 1, {4, 5, 6}, 1.5f, 0, -1}};
    // No step runs between this reading and the next, so only `send_bots` itself could move the
    // counter.
    const uint64_t before = w.network.packets_sent();
    host.game->send_bots(entries);
    EXPECT_EQ(w.network.packets_sent(), before);
    auto& client = w.join("손님");
    w.run(0.3);
    std::vector<BotState> got;
    client.game->bots_received.connect([&](std::vector<BotState> e) { got = e; });
    host.game->send_bots(entries);
    w.run(0.1);
    // Compares every field exactly, which works for floats here because values such as 0.5 and 1.5
    // have an exact binary form.
    EXPECT_EQ(got, entries);
}

TEST(Game, ResetForgetsTheGameButKeepsTheChoices) {
    Peers w;
    auto& host = w.host("방장", 3);
    host.game->choose_map(2);
    // A round is started first, so that the table and the round number differ from their reset
    // values and the checks below prove something.
    host.game->new_round_now();
    const int map = host.game->round().map_id, seed = host.game->round().map_seed;
    host.game->reset();
    EXPECT_TRUE(host.game->round().participants.empty());
    EXPECT_EQ(host.game->round().phase, WAIT);
    EXPECT_EQ(host.game->round().round_id, 0);
    EXPECT_EQ(host.game->round().winner, -1);
    EXPECT_EQ(host.game->round().map_id, map);
    EXPECT_EQ(host.game->round().map_seed, seed);
    EXPECT_EQ(host.game->map_choice(), 2);
    EXPECT_EQ(host.game->bot_count(), 3);
    w.run(10.0);
    EXPECT_EQ(host.game->round().phase, WAIT);  // nothing runs without a table
}

}  // namespace
