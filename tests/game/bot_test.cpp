/*
 * Runs bots one tick at a time on a real physics floor, while a fake level answers their questions
 * and records what they do. A test fills the level's props, pawns and picks, sets the phase, calls
 * start_round, then steps the peers and reads the bot's state, path and form. Strikes, swings and
 * taunts end in the fake's lists, whereas moves are passed on to the hosted game. Random choices
 * are tested by reseeding the bot's generator and comparing the outcomes over many seeds.
 */
#include "game/pawns/bot.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "game/catalog/props.h"
#include "game/pawns/avatar.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/player_local.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double TICK = 1.0 / 60.0;
constexpr int BOT = BOT_BASE;
constexpr int OTHER = BOT_BASE + 1;

// A level of one open floor and whatever pawns and candidates a test puts there.
struct FakeBotWorld : BotWorld {
    FakeBotWorld(const Net& n, Game& g) : net(n), game(g) {}
    const Net& net;
    Game& game;
    std::vector<BotCandidate> props;
    std::vector<int> types;
    maps::Rect rect{-100.0f, -100.0f, 200.0f, 200.0f};
    std::vector<PawnSnapshot> pawns;
    std::vector<BotCandidate> picks;  // handed out by pick_candidate in order
    glm::vec3 place{40.0f, 0.5f, 40.0f};
    glm::vec3 destination{-30.0f, 0.5f, 0.0f};
    std::vector<std::pair<int, BotCandidate>> strikes;

    double server_time() const override { return net.server_time(); }
    const BotSkill& skill() const override { return BOT_NORMAL; }
    size_t prop_count() const override { return props.size(); }
    BotCandidate prop_at(size_t i) const override { return props[i]; }
    const std::vector<int>& types_present() const override { return types; }
    // The sign of x splits the floor: x < 0 is room 0, while x >= 0 belongs to no room. Tests
    // place their props on either side with this in mind.
    int room_of(const glm::vec3& p) const override { return p.x < 0.0f ? 0 : -1; }
    maps::Rect bounds() const override { return rect; }
    glm::vec3 random_place(tob::Pcg32& rng) const override {
        // One number is drawn and dropped, so the bot's generator moves on although the place is
        // fixed.
        rng.randf();
        return place;
    }
    std::optional<glm::vec3> via;  // a point every path leads through first, when set
    // The start point and the physics bodies are ignored, so asking again for the same goal gives
    // the same path, even straight through a wall. It holds one point, or two with via set, and
    // its last point is the goal.
    std::vector<glm::vec3> path(const glm::vec3&, const glm::vec3& to, int) const override {
        if (via) return {*via, to};
        return {to};
    }
    bool line_clear(const glm::vec3&, const glm::vec3&) const override { return true; }
    // Free distance from p to the edge of the nearest prop: 0 inside a prop's radius and at most
    // 100, which is also the answer without props. The distance is measured in three dimensions,
    // so the 0.3 start height counts a little. Pawns and physics bodies play no part.
    float room_at(const glm::vec3& p, int) const override {
        float room = 100.0f;
        for (const auto& q : props) room = std::min(room, std::max(glm::length(p - q.pos) - q.radius, 0.0f));
        return room;
    }
    std::vector<int> types_near(const glm::vec3&) const override { return types; }
    // Without a seeker the answer is 1e9, which stands for "far beyond any range".
    double nearest_seeker_dist(const glm::vec3& pos) const override {
        double best = 1e9;
        for (auto& p : pawns)
            if (p.role == SEEKER) best = std::min(best, double(glm::length(p.pos - pos)));
        return best;
    }
    // Returns the first match in list order, not the nearest, and looks at no obstacles. A
    // disguised hider (form >= 0) is passed over, and a distance of exactly max_d is already too
    // far.
    std::optional<BotCandidate> visible_human_hider(const glm::vec3& pos, float max_d) const override {
        for (auto& p : pawns)
            if (p.role == HIDER && p.form < 0 && glm::length(p.pos - pos) < max_d)
                return BotCandidate{BotCandidate::Kind::Pawn, 0, p.id, p.pos, 1.0f};
        return std::nullopt;
    }
    std::optional<BotCandidate> pick_candidate(const glm::vec3&, tob::Pcg32&) const override {
        if (picks.empty()) return std::nullopt;
        // The entry stays in the list, so a searching bot is given the same candidate at every
        // pick until the test clears picks.
        return picks.front();
    }
    glm::vec3 seek_destination(tob::Pcg32&) const override { return destination; }
    // Keeps a copy of the candidate and leaves the round alone, so a strike has no consequences
    // for roles or pawns here.
    void bot_catch(const Bot& bot, const BotCandidate& c) override { strikes.emplace_back(bot.pawn_id, c); }
    void bot_swung(const Bot& bot) override { swings.push_back(bot.pawn_id); }
    void bot_taunt(const Bot& bot) override { taunts.push_back(bot.pawn_id); }
    // The one callback that reaches the real game; without it game.positions() would not follow
    // the bot.
    void bot_moved(const Bot& bot) override { game.report_position(bot.pawn_id, bot.position); }
    std::vector<int> swings;
    std::vector<int> taunts;
};

// The members are initialised in the order they are declared, and each needs earlier ones: host
// comes from peers, game from host, and level from both host and game. Keep that order when adding
// members.
struct BotTest : ::testing::Test {
    testpeers::Peers peers;
    testpeers::Peer& host = peers.host("방장", 2);
    Game& game = *host.game;
    tob::CollisionWorld world;
    FakeBotWorld level{*host.net, game};
    Bot* bot = nullptr;

    BotTest() {
        // The floor box is 1 high and centred at y = -0.5, so its top is at y = 0. Bots start at y
        // = 0.3 and settle onto it in the first ticks.
        peers.tree.root()->add<tob::StaticBody3D>(
            world, tob::CollisionShape::box({400.0f, 1.0f, 400.0f}, {0.0f, -0.5f, 0.0f}), 1);
        bot = add_bot(BOT);
    }
    Bot* add_bot(int id) {
        Bot* b = peers.tree.root()->add<Bot>(world, game, level, id);
        // A fixed seed makes every run repeat; tests about random choices reseed after this.
        b->rng().seed(7);
        return b;
    }
    // Holds the phase for as long as a test runs; the table's roles keep the host from ending it.
    void set_phase(int ph) {
        RoundStage::round(game).phase = Phase(ph);
        RoundStage::round(game).phase_end = host.net->server_time() + 1e6;
        // OTHER must already be among the round's participants, because the result of find is used
        // directly.
        RoundStage::round(game).participants.find(OTHER)->role = SEEKER;
    }
    void run(double seconds) { peers.run(seconds, TICK); }
    void tick() { peers.step(TICK); }
    // A bot disguised at the origin, waiting in the seeking phase.
    void hide_bot() {
        level.props = {{BotCandidate::Kind::Prop, props::CHAIR, 0, {-10.0f, 0.0f, 0.0f}, 1.5f}};
        level.types = {props::CHAIR};
        set_phase(HIDE);
        // The phase is HIDE before the bot starts and changes to SEEK once it is hidden. With SEEK
        // set earlier, a bot still walking would disguise on the way instead of at its spot.
        bot->start_round(HIDER, {-10.0f, 0.3f, 0.0f});
        run(2.0);
        // A failing ASSERT leaves this helper but not the test that called it, and the phase then
        // stays at HIDE.
        ASSERT_EQ(bot->state(), Bot::State::HIDDEN);
        set_phase(SEEK);
    }
};

}  // namespace

TEST_F(BotTest, TakesItsParticipantsLookAndRole) {
    EXPECT_EQ(bot->visual->label->text, BOT_NAMES[0]);
    EXPECT_EQ(bot->form, -1);
    // No start_round has been called yet, so these are the values a bot has as soon as it is
    // added.
    EXPECT_EQ(bot->state(), Bot::State::WAIT);
    EXPECT_EQ(bot->shape(), PlayerLocal::shape_for(-1));
    EXPECT_FLOAT_EQ(bot->shape().radius, 0.9f);
    EXPECT_FLOAT_EQ(bot->shape().height, 5.0f);
    EXPECT_FLOAT_EQ(bot->floor_snap_length, 0.6f);
}

TEST_F(BotTest, TakesThePlayersCapsuleOfItsForm) {
    bot->set_form(props::BOX);
    EXPECT_EQ(bot->shape(), PlayerLocal::shape_for(props::BOX));
    bot->set_form(-1);
    EXPECT_EQ(bot->shape(), PlayerLocal::shape_for(-1));
}

TEST_F(BotTest, OnlyADisguisedBotIsSolidToOthers) {
    bot->position = {5.0f, 0.3f, 5.0f};
    // The ray runs along x at height 1.5, through the bot's place and above the floor's top at 0,
    // so nothing but the bot can block it. Each change of form is given one tick before the ray is
    // cast.
    auto blocked = [&] { return world.ray({-5.0f, 1.5f, 5.0f}, {15.0f, 1.5f, 5.0f}, 1).has_value(); };
    tick();
    EXPECT_FALSE(blocked());
    bot->set_form(props::BOX);
    tick();
    EXPECT_TRUE(blocked());
    bot->set_form(-1);
    tick();
    EXPECT_FALSE(blocked());
}

TEST_F(BotTest, OversizedPlannedDisguisesBecomeABoxOrABucket) {
    struct Case {
        int planned;
        std::vector<int> allowed;
    } cases[] = {{props::TREE, {props::BOX, props::BUCKET}},
                 {props::CAR, {props::BOX, props::BUCKET}},
                 {props::CHAIR, {props::CHAIR}}};
    for (auto& c : cases) {
        // With a single prop of a single type on offer, any other goal form must come from the
        // bot's own replacement of an oversized one.
        level.props = {{BotCandidate::Kind::Prop, c.planned, 0, {-20.0f, 0.0f, 0.0f}, 2.0f}};
        level.types = {c.planned};
        std::set<int> seen;
        for (uint64_t seed = 0; seed < 64; ++seed) {
            bot->rng().seed(seed);
            bot->start_round(HIDER, {-20.0f, 0.3f, 10.0f});
            EXPECT_EQ(bot->state(), Bot::State::GO);
            seen.insert(bot->goal_form());
        }
        // Comparing whole sets checks both directions: every allowed form turned up within the 64
        // seeds, and no other form did.
        EXPECT_EQ(seen, std::set<int>(c.allowed.begin(), c.allowed.end())) << c.planned;
    }
}

TEST_F(BotTest, HidingSpotIsBesideThePropInItsArea) {
    // The chair stands at x = -4 and spots lie 4.5 from it, so the circle reaches x = 0.5. Part of
    // it therefore crosses out of room 0, which is the case the x < 0 check is about.
    BotCandidate q{BotCandidate::Kind::Prop, props::CHAIR, 0, {-4.0f, 0.0f, 0.0f}, 1.5f};
    level.props = {q};
    level.types = {props::CHAIR};
    for (uint64_t seed = 0; seed < 50; ++seed) {
        bot->rng().seed(seed);
        bot->start_round(HIDER, {-30.0f, 0.3f, 0.0f});
        // The fake's path is the goal alone, so its one point is the hiding spot itself.
        ASSERT_EQ(bot->path().size(), 1u);
        glm::vec3 spot = bot->path().back();
        // Spots on the far side of x = 0 lie in the yard, outside the chair's room.
        if (spot == q.pos) continue;
        // Reached when the bot found a spot on the circle. The prop's own position is the other
        // answer accepted, and it skips both checks.
        EXPECT_NEAR(glm::length(spot - q.pos), 4.5f, 1e-4f);
        EXPECT_LT(spot.x, 0.0f);
    }
}

TEST_F(BotTest, HiderWalksToItsSpotThenDisguises) {
    level.props = {{BotCandidate::Kind::Prop, props::CHAIR, 0, {-20.0f, 0.0f, 0.0f}, 1.5f}};
    level.types = {props::CHAIR};
    set_phase(HIDE);
    // The start is 30 from the chair and the spot 4.5 from it, so the walk is roughly 25.5 to 34.5
    // long: unfinished after 0.5 s, but done within the 5.5 s in all.
    bot->start_round(HIDER, {-20.0f, 0.3f, 30.0f});
    glm::vec3 spot = bot->path().back();
    run(0.5);
    EXPECT_EQ(bot->state(), Bot::State::GO);
    EXPECT_EQ(bot->anim(), Avatar::WALK);
    EXPECT_EQ(bot->form, -1);
    run(5.0);
    EXPECT_EQ(bot->state(), Bot::State::HIDDEN);
    EXPECT_EQ(bot->form, props::CHAIR);
    // Height is left out, since the bot stands on the floor whatever the spot's y is.
    EXPECT_LT(glm::length(glm::vec2(bot->position.x - spot.x, bot->position.z - spot.z)),
              Bot::WAYPOINT_REACH);
    // Shows that the bot reported its latest move through bot_moved, so the game's position equals
    // the bot's own exactly.
    EXPECT_EQ(game.positions().find(BOT)->pos, bot->position);
    glm::vec3 at = bot->position;
    run(3.0);
    EXPECT_EQ(bot->position.x, at.x);
    EXPECT_EQ(bot->anim(), Avatar::IDLE);
}

TEST_F(BotTest, AHiderStillWalkingWhenSeekingBeginsDisguisesWhereItStands) {
    // The chair is 140 units from the start. The bot is meant to be still under way after one
    // second, with ample room around it to disguise on the spot.
    level.props = {{BotCandidate::Kind::Prop, props::CHAIR, 0, {-20.0f, 0.0f, -80.0f}, 1.5f}};
    level.types = {props::CHAIR};
    set_phase(HIDE);
    bot->start_round(HIDER, {-20.0f, 0.3f, 60.0f});
    run(1.0);
    set_phase(SEEK);
    tick();
    EXPECT_EQ(bot->state(), Bot::State::HIDDEN);
    EXPECT_TRUE(bot->path().empty());
    EXPECT_EQ(bot->form, props::CHAIR);
}

// Caught walking by the seeking right beside a prop, where no disguise would keep out of it: the
// bot first steps to the nearest place with room that it can walk to straight (not the open floor
// behind a row of small props), then disguises there within a second.
TEST_F(BotTest, AHiderCaughtWalkingWhereNoDisguiseFitsStepsAsideFirst) {
    const BotCandidate chair{BotCandidate::Kind::Prop, props::CHAIR, 0, {-20.0f, 0.0f, 0.0f}, 1.5f};
    // Seven buckets one unit apart, each with a box one unit wide, form a closed barrier from z =
    // -3.5 to 3.5 with its near face at x = -17. Beyond it lies open floor that the bot must not
    // choose.
    std::vector<BotCandidate> row;
    for (int i = -3; i <= 3; ++i)
        row.push_back({BotCandidate::Kind::Prop, props::BUCKET, 0, {-16.5f, 0.0f, float(i)}, 0.5f});
    // The pass without the row has to come first, because the boxes added for the row stay in the
    // tree.
    for (bool with_row : {false, true}) {
        level.props = {chair};
        if (with_row) {
            level.props.insert(level.props.end(), row.begin(), row.end());
            for (const BotCandidate& b : row)
                peers.tree.root()->add<tob::StaticBody3D>(
                    world, tob::CollisionShape::box({1.0f, 2.0f, 1.0f}, b.pos + glm::vec3(0.0f, 1.0f, 0.0f)),
                    1);
        }
        level.types = {props::CHAIR};
        set_phase(HIDE);
        bot->start_round(HIDER, {-18.0f, 0.3f, 0.0f});
        // The bot is about 2.02 from the chair's centre, less its radius of 1.5, which leaves
        // about 0.52 of room. The nearest bucket leaves about 1.03, so the chair decides in both
        // passes, and not even a bucket disguise would fit.
        ASSERT_LT(level.room_at(bot->position, BOT), Bot::reach_of(props::BUCKET));
        set_phase(SEEK);
        double t = 0.0;
        // The 2 s limit ends the loop if the bot never hides; t then holds the time the side step
        // took.
        while (bot->state() == Bot::State::GO && t < 2.0) {
            tick();
            t += TICK;
        }
        EXPECT_EQ(bot->state(), Bot::State::HIDDEN) << with_row;
        EXPECT_LT(t, 1.0) << with_row;
        // An ASSERT, because the room check below needs the reach of a real disguise and not of
        // form -1.
        ASSERT_GE(bot->form, 0);
        EXPECT_GE(level.room_at(bot->position, BOT), Bot::reach_of(bot->form)) << with_row;
        if (with_row) {
            EXPECT_LT(bot->position.x, -17.0f) << "walked through the row";
        }
    }
}

TEST_F(BotTest, SeekersStandStillWhileHidersHideAndRoamInTheFirstSeekingTick) {
    Bot* other = add_bot(OTHER);
    set_phase(HIDE);
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    other->start_round(SEEKER, {10.0f, 0.3f, 0.0f});
    run(0.5);
    // Taken after half a second, once the bot has settled from its start height. Only x and z are
    // compared afterwards.
    glm::vec3 at = bot->position;
    run(3.0);
    EXPECT_EQ(glm::vec2(bot->position.x, bot->position.z), glm::vec2(at.x, at.z));
    for (Bot* b : {bot, other}) {
        EXPECT_EQ(b->state(), Bot::State::WAIT);
        EXPECT_TRUE(b->path().empty());
    }
    set_phase(SEEK);
    // One tick has to be enough for both bots, so a decision delayed for either of them would show
    // here.
    tick();
    for (Bot* b : {bot, other}) {
        EXPECT_EQ(b->state(), Bot::State::ROAM);
        EXPECT_EQ(b->path(), std::vector<glm::vec3>{level.destination});
    }
}

TEST_F(BotTest, AnApproachedHiderDecidesOnceAndAgainOnlyAfterEverySeekerWasBeyond16) {
    int fled_first = 0, seeds = 200;
    for (int seed = 0; seed < seeds; ++seed) {
        hide_bot();
        // Reseeded after hide_bot, so the decision depends on this seed and not on how many
        // numbers the hiding used up.
        bot->rng().seed(uint64_t(seed));
        glm::vec3 at = bot->position;
        // Moves an existing entry of level.pawns, so i must be in range. Distances are exact
        // because they are taken from the hidden bot's own position, which does not change.
        auto seeker_at = [&](size_t i, float dx) { level.pawns[i].pos = at + glm::vec3(dx, 0.0f, 0.0f); };
        level.pawns = {{OTHER, at, -1, SEEKER, 0.0}};
        seeker_at(0, 8.0f);
        tick();
        EXPECT_TRUE(bot->flee_decided());
        if (bot->state() == Bot::State::FLEE) {
            ++fled_first;
            // The seeker has to go before the next pass, since hide_bot runs the bot for two
            // seconds first.
            level.pawns.clear();
            continue;
        }
        // Staying near, or backing off to 12 and coming back, takes no new decision.
        run(2.0);
        seeker_at(0, 12.0f);
        run(1.0);
        seeker_at(0, 8.0f);
        run(2.0);
        EXPECT_EQ(bot->state(), Bot::State::HIDDEN) << seed;
        EXPECT_TRUE(bot->flee_decided());
        // Once every seeker was beyond 16 the next approach decides again.
        level.pawns.push_back({OTHER + 1, at, -1, SEEKER, 0.0});
        // The seekers are now 17 and 13 away, so the nearest still counts as within 16 and the old
        // decision stands. Removing the second leaves 17 as the nearest distance, which clears it.
        seeker_at(0, 17.0f);
        seeker_at(1, -13.0f);
        tick();
        EXPECT_TRUE(bot->flee_decided()) << "one seeker is still within 16";
        level.pawns.pop_back();
        tick();
        EXPECT_FALSE(bot->flee_decided());
        seeker_at(0, 8.0f);
        tick();
        EXPECT_TRUE(bot->flee_decided());
        level.pawns.clear();
    }
    // At a chance of 0.3, 60 of the 200 seeds should flee. The bounds accept 36 to 84, and with
    // fixed seeds the count is the same on each run.
    EXPECT_GT(fled_first, seeds * 0.3 - 25);
    EXPECT_LT(fled_first, seeds * 0.3 + 25);
}

TEST_F(BotTest, AFleeingBotRunsDisguisedAndHidesAgainWhereItArrives) {
    // Tries seeds until one makes the bot flee and leaves the loop in that very state. At about
    // 0.3 per seed, a hundred failures in a row mean that fleeing is broken.
    for (uint64_t seed = 0;; ++seed) {
        ASSERT_LT(seed, 100u);
        hide_bot();
        bot->rng().seed(seed);
        level.pawns = {{OTHER, bot->position + glm::vec3(8.0f, 0.0f, 0.0f), -1, SEEKER, 0.0}};
        tick();
        if (bot->state() == Bot::State::FLEE) break;
    }
    int disguise = bot->form;
    EXPECT_GE(disguise, 0);
    EXPECT_EQ(bot->path().back(), level.place);
    // From near x = -10 to the place at (40, 40) is about 64 units, so the bot has to cover some 8
    // units a second to arrive in time.
    run(8.0);
    EXPECT_EQ(bot->state(), Bot::State::HIDDEN);
    EXPECT_EQ(bot->form, disguise);
    EXPECT_LT(glm::length(glm::vec2(bot->position.x - level.place.x, bot->position.z - level.place.z)), 2.0f);
}

TEST_F(BotTest, ASeekerChasesAHiderInSightAndStrikesWithin3point5) {
    set_phase(SEEK);
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    level.pawns = {{OTHER, {0.0f, 0.3f, -10.0f}, -1, HIDER, 0.0}};
    tick();
    EXPECT_EQ(bot->path(), std::vector<glm::vec3>{level.pawns[0].pos});
    EXPECT_EQ(bot->state(), Bot::State::WAIT) << "a chase skips the state machine";
    while (level.strikes.empty() && peers.tree.physics_tick() < 1000) {
        // Measured before the tick: as long as a tick brings no strike, the bot must have begun it
        // at STRIKE_RANGE or further. The strike therefore comes in the first tick that starts
        // within range.
        float before = glm::length(level.pawns[0].pos - bot->position);
        tick();
        if (level.strikes.empty()) {
            EXPECT_GE(before, Bot::STRIKE_RANGE);
        }
    }
    ASSERT_EQ(level.strikes.size(), 1u);
    EXPECT_EQ(level.strikes[0].second.kind, BotCandidate::Kind::Pawn);
    EXPECT_EQ(level.strikes[0].second.id, OTHER);
    EXPECT_LT(glm::length(level.pawns[0].pos - bot->position), Bot::STRIKE_RANGE);
    EXPECT_GT(bot->visual->avatar->swing_left(), 0.0);
    EXPECT_NEAR(bot->yaw(), 0.0f, 0.05f) << "faces the hider straight ahead (-z)";
}

TEST_F(BotTest, AStrikeOnARealPropPausesAndDoesNothingElse) {
    set_phase(SEEK);
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    // Half a unit from the start, so the roam ends almost at once and the search takes its first
    // pick.
    level.destination = {0.0f, 0.3f, 0.5f};
    BotCandidate chair{BotCandidate::Kind::Prop, props::CHAIR, 0, {8.0f, 0.0f, 0.0f}, 1.5f};
    level.picks = {chair};
    // A copy, to be compared after the strike.
    Participants before = game.round().participants;
    while (level.strikes.empty() && peers.tree.physics_tick() < 1000) tick();
    ASSERT_EQ(level.strikes.size(), 1u);
    EXPECT_EQ(level.strikes[0].second.kind, BotCandidate::Kind::Prop);
    EXPECT_EQ(bot->state(), Bot::State::SEARCH);
    EXPECT_FALSE(bot->candidate().has_value());
    // The loop stops in the tick of the strike, so the pause is still at its full length.
    EXPECT_NEAR(bot->pause_left(), Bot::STRIKE_PAUSE, 1e-9);
    EXPECT_GT(bot->visual->avatar->swing_left(), 0.0);
    level.picks.clear();
    glm::vec3 at = bot->position;
    // Together with the last run this brackets the pause: it must outlast 0.85 s and be over by
    // 0.95 s.
    run(0.85);
    EXPECT_LT(glm::length(glm::vec2(bot->position.x - at.x, bot->position.z - at.z)), 1e-3f);
    EXPECT_EQ(bot->state(), Bot::State::SEARCH);
    EXPECT_EQ(level.strikes.size(), 1u);
    EXPECT_EQ(game.round().participants, before);
    run(0.1);
    EXPECT_EQ(bot->state(), Bot::State::ROAM) << "no candidate left to pick: the checks ended";
}

// A dizzy seeker bot goes on at half its pace and strikes at nothing until its head clears.
TEST_F(BotTest, ADizzySeekerBotChasesAtHalfSpeedAndStrikesOnlyOnceClear) {
    set_phase(SEEK);
    // The round keeps its own role for each participant, apart from the one start_round gives the
    // bot, and do_catch works on the round.
    RoundStage::round(game).participants.find(BOT)->role = SEEKER;
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    // A catch aimed at no pawn is a miss, which leaves the bot dizzy for DIZZY_TIME.
    ASSERT_TRUE(game.do_catch(BOT, NO_PAWN));
    ASSERT_NEAR(game.dizzy_left(BOT), DIZZY_TIME, 1e-6);
    // Pawn 77 exists in the fake level alone. At 40 units it is chased but stays out of reach for
    // the second that is measured.
    level.pawns = {{77, {0.0f, 0.3f, -40.0f}, -1, HIDER, 0.0}};
    tick();
    const glm::vec3 from = bot->position;
    run(1.0);
    EXPECT_NEAR(glm::length(bot->position - from), Bot::SPEED * DIZZY_SPEED, 0.3f);
    level.pawns[0].pos = bot->position + glm::vec3(0.0f, 0.0f, -2.0f);
    run(1.0);
    EXPECT_TRUE(level.strikes.empty()) << "within reach, but dizzy";
    // One tick and two runs of a second have passed, so this ends one tick after DIZZY_TIME: just
    // late enough for the first strike.
    run(DIZZY_TIME - 2.0);
    EXPECT_FALSE(level.strikes.empty()) << "clear-headed, it strikes";
}

// Hidden bots whistle now and then while the seekers seek, never while the hiders hide.
TEST_F(BotTest, AHiddenBotWhistlesNowAndThenInTheSeeking) {
    hide_bot();
    // So far the bot has been run in the HIDE phase alone, so this covers the silence while
    // hiding.
    EXPECT_TRUE(level.taunts.empty());
    // The longest wait between two whistles is taunt_every times TAUNT_SPREAD_MAX; the extra
    // second is margin.
    run(BOT_NORMAL.taunt_every * Bot::TAUNT_SPREAD_MAX + 1.0);
    EXPECT_FALSE(level.taunts.empty());
    EXPECT_EQ(level.taunts.front(), BOT);
}

TEST_F(BotTest, ASearchChecksTwoToFourCandidatesThenRoamsOn) {
    set_phase(SEEK);
    level.picks = {{BotCandidate::Kind::Prop, props::CHAIR, 0, {3.0f, 0.0f, 0.0f}, 1.5f}};
    std::set<size_t> counts;
    for (uint64_t seed = 0; seed < 30; ++seed) {
        level.strikes.clear();
        level.destination = {0.0f, 0.3f, 0.5f};
        bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
        // Seeded after start_round, so the number of checks is drawn from a known state when the
        // search begins.
        bot->rng().seed(seed);
        run(0.2);
        // By now the short roam is over. The distant goal makes the next roam a long one, so ROAM
        // marks the end of the search when the loop sees it.
        level.destination = {-60.0f, 0.3f, 0.0f};
        for (int i = 0; i < 600 && bot->state() != Bot::State::ROAM; ++i) tick();
        EXPECT_EQ(bot->state(), Bot::State::ROAM);
        counts.insert(level.strikes.size());
    }
    // A bot that had never left its first roam would add a count of 0 and fail here too.
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
}

TEST_F(BotTest, ACaughtHiderBotUndisguisesAndSearchesAtOnce) {
    hide_bot();
    ASSERT_GE(bot->form, 0);
    bot->set_role(SEEKER);
    EXPECT_EQ(bot->form, -1);
    EXPECT_EQ(bot->shape(), PlayerLocal::shape_for(-1));
    EXPECT_EQ(bot->state(), Bot::State::ROAM);
    // A roam with an empty path counts as finished, which is why the very next tick turns it into
    // a search.
    EXPECT_TRUE(bot->path().empty());
    tick();
    EXPECT_EQ(bot->state(), Bot::State::SEARCH);
}

TEST_F(BotTest, OnlySeekingSeekersFollowHintsAndOnlyWithin40) {
    struct Case {
        int role, phase;
        glm::vec3 hint;
        bool can_follow;
    } cases[] = {{SEEKER, SEEK, {30.0f, 0.3f, 0.0f}, true},
                 {SEEKER, SEEK, {41.0f, 0.3f, 0.0f}, false},
                 {SEEKER, HIDE, {30.0f, 0.3f, 0.0f}, false},
                 {HIDER, SEEK, {30.0f, 0.3f, 0.0f}, false}};
    for (auto& c : cases) {
        int followed = 0;
        for (uint64_t seed = 0; seed < 100; ++seed) {
            set_phase(c.phase);
            bot->start_round(c.role, {0.0f, 0.3f, 0.0f});
            // Seeded just before the hint, so the seed alone decides whether the bot follows. No
            // tick runs in between, and the path read below is what on_hint left.
            bot->rng().seed(seed);
            bot->on_hint(c.hint);
            // The emptiness check must come first, as back() needs at least one point.
            if (!bot->path().empty() && bot->path().back() == c.hint) {
                ++followed;
                EXPECT_EQ(bot->state(), Bot::State::ROAM);
            }
        }
        if (c.can_follow) {
            // About half of the hints should be followed: 36 to 64 of the 100 seeds pass.
            EXPECT_GT(followed, 35);
            EXPECT_LT(followed, 65);
        } else {
            EXPECT_EQ(followed, 0);
        }
    }
}

// Against a wall the bot first tries a new path to the same goal, then gives the goal up: the roam
// ends (and the search begins) within a second and a half of being blocked.
TEST_F(BotTest, ABlockedBotReplansThenGivesUpItsGoal) {
    // The wall is 2 thick around x = 5, so its near face is at x = 4 and the goal at x = 20 lies
    // behind it. The fake's path does not see it, so each new path runs into it again.
    peers.tree.root()->add<tob::StaticBody3D>(
        world, tob::CollisionShape::box({2.0f, 10.0f, 40.0f}, {5.0f, 5.0f, 0.0f}), 2);
    set_phase(SEEK);
    level.destination = {20.0f, 0.3f, 0.0f};
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    tick();
    ASSERT_EQ(bot->state(), Bot::State::ROAM);
    run(0.3);  // walked up to the wall
    // The body's radius of 0.9 stops its centre near x = 3.1, so anything beyond 2.5 means it has
    // reached the wall.
    ASSERT_GT(bot->position.x, 2.5f);
    double t = 0.0;
    while (bot->state() == Bot::State::ROAM && t < 5.0) {
        tick();
        t += TICK;
    }
    EXPECT_LT(bot->position.x, 4.0f);
    EXPECT_EQ(bot->state(), Bot::State::SEARCH) << "the stuck test emptied the path and the roam ended";
    EXPECT_LT(t, 1.5);
}

// A new path that leads the bot away from the wall and back again does not make it try forever:
// stuck again on the way to the same goal, it gives the goal up.
TEST_F(BotTest, ABotThatMovesOnlyToBeBlockedAgainGivesUpItsGoal) {
    peers.tree.root()->add<tob::StaticBody3D>(
        world, tob::CollisionShape::box({2.0f, 10.0f, 40.0f}, {5.0f, 5.0f, 0.0f}), 2);
    set_phase(SEEK);
    level.destination = {20.0f, 0.3f, 0.0f};
    // Each new path first leads back to x = -2, so the bot really moves before it meets the wall
    // again. Movement alone must not wipe out the memory of having been stuck on the way to this
    // goal.
    level.via = glm::vec3(-2.0f, 0.3f, 0.0f);
    bot->start_round(SEEKER, {0.0f, 0.3f, 0.0f});
    tick();
    ASSERT_EQ(bot->state(), Bot::State::ROAM);
    double t = 0.0;
    // The loop allows 10 s so that a bot that keeps trying fails the checks below instead of
    // hanging the test.
    while (bot->state() == Bot::State::ROAM && t < 10.0) {
        tick();
        t += TICK;
    }
    EXPECT_EQ(bot->state(), Bot::State::SEARCH);
    EXPECT_LT(t, 3.0);
}
