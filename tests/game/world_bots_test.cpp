/*
 * Checks how the host's bots see the world, choose goals, swing and follow the round. The fixtures
 * are themselves the PawnRoster handed to WorldBots, so a test decides what the bots know of other
 * pawns by writing `pawns`, while roles and phases go straight into the game's round through
 * RoundStage. The queries are then called directly, or `peers` is stepped and the bots act by
 * themselves. A role written into the round reaches a bot through `sync`, and a new round through
 * `level_ready`. One test plays whole rounds of bots in an arena instead.
 */
#include "game/world/world_bots.h"

#include <gtest/gtest.h>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "game/catalog/props.h"
#include "game/level/house.h"
#include "game/pawns/bot.h"
#include "game/world/start_points.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/bot_rounds.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double TICK = 1.0 / 60.0;
constexpr int HOST = 1;
// Bot participants are numbered upward from BOT_BASE, so these are the ids that a fixture with two
// bots has.
constexpr int BOT0 = BOT_BASE;
constexpr int BOT1 = BOT_BASE + 1;
// Pawns of the roster: other players the world shows.
constexpr int OTHER0 = 2;
constexpr int OTHER1 = 3;

// Plan points keep the world's z in their y; 0.3 is the height over the floor that a pawn is
// given.
glm::vec3 at(glm::vec2 p) {
    return {p.x, 0.3f, p.y};
}

// The host with some bot participants, "집" as the level and a listing of the other pawns that
// the test writes.
struct WorldBotsFixture : ::testing::Test, PawnRoster {
    // Declared before `peers` and so destroyed after it, because the house and the bots in the
    // peers' tree were handed this world.
    tob::CollisionWorld physics;
    testpeers::Peers peers;
    testpeers::Peer& host;
    // Members are initialised in the order they are declared: `host` is bound in the constructor's
    // list, then `game` reads it, then the house is added. Moving one above what it reads would
    // use it before it is set.
    Game& game = *host.game;
    House* house = peers.tree.root()->add<House>(physics);
    std::vector<PawnSnapshot> pawns;
    // Owned by the tree like `house`. It is made in the constructor's body, once the level stands
    // and `pawns` exists.
    WorldBots* bots = nullptr;

    explicit WorldBotsFixture(int bot_count) : host(peers.host("방장", bot_count)) {
        // The seekers' own numbers, which the queries' weights below are worked out from.
        host.profile->bot_level = BotLevel::NORMAL;
        house->build_static(0);
        house->build_props(12345);
        bots = peers.tree.root()->add<WorldBots>(physics, *host.net, game, *host.profile, *this);
        bots->level_ready(*house);
    }
    std::vector<PawnSnapshot> roster_pawns() const override { return pawns; }
    // Nothing is found for an id that `pawns` does not list, which includes the bots' own ids.
    std::optional<glm::vec3> roster_pos(int id) const override {
        for (auto& p : pawns)
            if (p.id == id) return p.pos;
        return std::nullopt;
    }
    // The clock that `phase_end` and a snapshot's `moved` are written in, so ages are given as
    // now() minus seconds.
    double now() const { return host.net->server_time(); }
    // A new round in its hiding phase, on the fixture's level.
    void start_round() {
        RoundStage::round(game).phase = HIDE;
        // A million seconds ahead, so the phase cannot run out while a test steps the clock.
        RoundStage::round(game).phase_end = now() + 1e6;
        // The number is raised before the level is handed over: within one round a second
        // `level_ready` leaves the bots where they stand.
        ++RoundStage::round(game).round_id;
        bots->level_ready(*house);
    }
    // Changes the round's record alone; the bot takes the role over at its next sync. BOT0 must be
    // a participant, so this is for fixtures that have bots.
    void seeking() {
        RoundStage::round(game).phase = SEEK;
        RoundStage::round(game).phase_end = now() + 1e6;
        RoundStage::round(game).participants.find(BOT0)->role = SEEKER;
    }
};

// Two bots of the host's own.
struct WorldBotsTest : WorldBotsFixture {
    WorldBotsTest() : WorldBotsFixture(2) {}
};

// No bots: the queries see the roster's pawns alone.
struct BotQueriesTest : WorldBotsFixture {
    BotQueriesTest() : WorldBotsFixture(0) {}
    // Four chairs in the first room as its only props, then a hint; the room's centre.
    glm::vec3 four_chairs_then_a_hint() {
        glm::vec3 c = at(house->_room_center(0));
        std::vector<PropRecord> room;
        // The chairs stand at x -3, -1, 1 and 3 from the centre and 5 along z, with the 0.3 of
        // `at` taken off again to put them on the floor.
        for (int i = 0; i < 4; ++i)
            room.push_back({props::CHAIR, c + glm::vec3(float(i) * 2.0f - 3.0f, -0.3f, 5.0f), 0,
                            props::radius(props::CHAIR), nullptr});
        house->props = room;
        peers.run(6.0);
        game.hint.emit();
        return c;
    }
};

}  // namespace

TEST_F(BotQueriesTest, NearestSeekerIsTheClosestSeekerOfTheListing) {
    // An empty listing gives 1e9 rather than an empty optional, so callers can compare the
    // distance as it is.
    EXPECT_EQ(bots->nearest_seeker_dist({0, 0, 0}), 1e9);
    // The host is the closest at 5 (3 and 4 along the axes) but hides. Of the seekers at 20 and 12
    // the nearer counts, although it has a form.
    pawns = {{HOST, {3, 0, 4}, -1, HIDER, 0},
             {OTHER0, {0, 0, 20}, -1, SEEKER, 0},
             {OTHER1, {0, 0, -12}, 5, SEEKER, 0}};
    EXPECT_DOUBLE_EQ(bots->nearest_seeker_dist({0, 0, 0}), 12.0);
}

TEST_F(BotQueriesTest, SightLinesAreBlockedOnlyByTheStaticLevel) {
    glm::vec3 a = at(house->_room_center(0));
    glm::vec3 yard = at(house->def->yard[0]);
    EXPECT_FALSE(bots->line_clear(a, yard)) << "the house's walls stand between";
    glm::vec3 near_a = a + glm::vec3(2.0f, 0.0f, 0.0f);
    EXPECT_TRUE(bots->line_clear(a, near_a));
}

TEST_F(BotQueriesTest, VisibleHiderIsTheNearestUndisguisedOneInClearSight) {
    glm::vec3 me = at(house->_room_center(0));
    glm::vec3 outside = at(house->def->yard[0]);
    pawns = {{HOST, outside, -1, HIDER, 0},
             {OTHER1, me + glm::vec3(6, 0, 0), props::BOX, HIDER, 0},
             {OTHER0, me + glm::vec3(0, 0, 2), -1, SEEKER, 0}};
    EXPECT_FALSE(bots->visible_human_hider(me, 1000.0f)) << "behind a wall, disguised, or a seeker";
    // Two hiders that qualify, at 5 and 4. The nearer one is listed last, so taking the first
    // match would give 7.
    pawns.push_back({7, me + glm::vec3(5, 0, 0), -1, HIDER, 0});
    pawns.push_back({8, me + glm::vec3(-4, 0, 0), -1, HIDER, 0});
    auto v = bots->visible_human_hider(me, 18.0f);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, BotCandidate::Kind::Pawn);
    EXPECT_EQ(v->id, 8);
    EXPECT_EQ(v->radius, 1.0f);
    // The nearer hider stands 4 away, so the range does not include its own limit.
    EXPECT_FALSE(bots->visible_human_hider(me, 4.0f)) << "nobody closer than the range";
}

TEST_F(BotQueriesTest, ARecentlyMovedHiderAfterAHintOutweighsFourProps) {
    const glm::vec3 c = four_chairs_then_a_hint();
    peers.run(4.0);
    // The snapshot times are written once and no step runs during the draws, so the host's move
    // stays 2 seconds old for all of them. The other two entries must not be drawn: one is in
    // another room, one is a seeker.
    pawns = {{HOST, c + glm::vec3(0, 0, -4), props::BOX, HIDER, now() - 2.0},
             {OTHER1, at(house->_room_center(1)), -1, HIDER, now()},
             {OTHER0, c, -1, SEEKER, now()}};
    tob::Pcg32 rng(99);
    int player = 0, draws = 20000;
    for (int i = 0; i < draws; ++i) {
        auto cand = bots->pick_candidate(c, rng);
        ASSERT_TRUE(cand);
        if (cand->kind == BotCandidate::Kind::Pawn) {
            ASSERT_EQ(cand->id, HOST) << "the hider in another room is no candidate";
            EXPECT_EQ(cand->radius, props::radius(props::BOX));
            ++player;
        }
    }
    // The player weighs 2 of its own, 6 for the recent move and 4 for the hint: 12 against the
    // four props' 4, or 12/16. The standard deviation over 20000 draws is about 0.003, so 0.015
    // leaves room for chance but not for a wrong weight.
    EXPECT_NEAR(double(player) / draws, 0.75, 0.015);
    // Without the hint and the recent move the player weighs 2 against the props' 4.
    peers.run(2.0);
    // A move 2 seconds old counted as recent and one of 3.5 does not; likewise the hint counted 4
    // seconds after it was given and no longer does at 6. What is left is 2/(2+4).
    pawns[0].moved = now() - 3.5;
    player = 0;
    for (int i = 0; i < draws; ++i) player += bots->pick_candidate(c, rng)->kind == BotCandidate::Kind::Pawn;
    EXPECT_NEAR(double(player) / draws, 1.0 / 3.0, 0.015);
}

// The level, and at "쉬움" the game's map, set what a hiding pawn weighs against four props: after
// a hint and a recent move its own weight, the moved weight and the hint's 4, against the props' 4.
TEST_F(BotQueriesTest, TheBotLevelAndTheMapSetTheWeightOfHidingAndMovingPawns) {
    const glm::vec3 c = four_chairs_then_a_hint();
    peers.run(1.0);
    // Half a second since the move and one since the hint, so both extra weights apply in each
    // case below.
    pawns = {{HOST, c + glm::vec3(0, 0, -4), props::BOX, HIDER, now() - 0.5}};
    const std::pair<BotLevel, int> cases[] = {{BotLevel::EASY, 0},
                                              {BotLevel::EASY, 1},
                                              {BotLevel::EASY, 8},
                                              {BotLevel::NORMAL, 8},
                                              {BotLevel::HARD, 0}};
    for (auto [level, map] : cases) {
        host.profile->bot_level = level;
        RoundStage::round(game).map_id = map;
        const BotSkill& s = bot_skill(level, map);
        // The pawn's own and moved weights are read from the skill table, so retuning a level does
        // not break the test. The hint's 4 and the props' 4 are fixed here and have to follow the
        // code by hand.
        const double pawn = s.pawn_weight + s.moved_weight + 4.0;
        tob::Pcg32 rng(4);
        int player = 0, draws = 20000;
        for (int i = 0; i < draws; ++i)
            player += bots->pick_candidate(c, rng)->kind == BotCandidate::Kind::Pawn;
        EXPECT_NEAR(double(player) / draws, pawn / (pawn + 4.0), 0.015)
            << bot_level_name(level) << " " << maps::get_map(map).name;
    }
}

// A disguised pawn stands where a prop would: it takes room from everybody else's disguise and
// walks go around it, but not its own; an undisguised pawn takes no room.
TEST_F(BotQueriesTest, DisguisedPawnsTakeRoomAndAreWalkedAround) {
    house->props.clear();
    const glm::vec3 c = at(house->_room_center(0));
    pawns = {{OTHER0, c, props::BOX, HIDER, 0}, {OTHER1, c + glm::vec3(0, 0, -8), -1, HIDER, 0}};
    const float reach = Bot::reach_of(props::BOX);
    // The id is the pawn that asks. For OTHER1 the box 4 away leaves 4 less the box's reach.
    EXPECT_NEAR(bots->room_at(c + glm::vec3(4, 0, 0), OTHER1), 4.0f - reach, 1e-4f);
    // Asked by the box itself, on its own spot: its own disguise is left out, or the room would be
    // below zero.
    EXPECT_GT(bots->room_at(c, OTHER0), 10.0f);
    // OTHER1 stands on this very spot, but undisguised, so it does not count either.
    EXPECT_GT(bots->room_at(c + glm::vec3(0, 0, -8), OTHER0), 10.0f);
    // The straight way from end to end runs through the centre, where the box stands.
    const glm::vec3 from = c + glm::vec3(-10, 0, 0), to = c + glm::vec3(10, 0, 0);
    EXPECT_GT(bots->path(from, to, OTHER1).size(), 1u);
    // A free way is a single point, the goal; the start is not part of a path.
    EXPECT_EQ(bots->path(from, to, OTHER0), std::vector<glm::vec3>{to});
}

TEST_F(BotQueriesTest, InTheYardOnlyPawnsAndPropsWithin22AreCandidates) {
    glm::vec3 y = at(house->def->yard[0]);
    house->props.clear();
    // 30 away is past the yard's limit of 22. Moving the same pawn to 15 below brings it inside.
    pawns = {{HOST, y + glm::vec3(30, 0, 0), -1, HIDER, 0}};
    tob::Pcg32 rng(1);
    EXPECT_FALSE(bots->pick_candidate(y, rng));
    pawns[0].pos = y + glm::vec3(15, 0, 0);
    auto cand = bots->pick_candidate(y, rng);
    ASSERT_TRUE(cand);
    EXPECT_EQ(cand->id, HOST);
    EXPECT_EQ(cand->radius, 1.0f);
}

TEST_F(BotQueriesTest, SeekDestinationsGoNearAHiderAboutThreeTimesInTen) {
    tob::Pcg32 rng(3);
    // Far outside the level, so a destination within 100 of it can only have been chosen for the
    // hider's sake.
    glm::vec3 hider{500.0f, 0.3f, 500.0f};
    pawns = {{HOST, hider, -1, HIDER, 0}, {OTHER0, {0, 0, 0}, -1, SEEKER, 0}};
    int near = 0, draws = 4000;
    for (int i = 0; i < draws; ++i) {
        glm::vec3 d = bots->seek_destination(rng);
        if (glm::length(d - hider) < 100.0f) {
            ++near;
            // The spread is up to 6 on each axis apart, a square around the hider and not a
            // circle.
            EXPECT_LE(std::abs(d.x - hider.x), 6.0f);
            EXPECT_LE(std::abs(d.z - hider.z), 6.0f);
        }
    }
    EXPECT_NEAR(double(near) / draws, 0.3, 0.03);
    // With nobody hiding the chance is still drawn, then a random place of the level.
    pawns.erase(pawns.begin());
    // Two generators with the same seed. Drawing one number from `level` stands for the chance
    // that `seek_destination` draws first; after that both streams must give the same place.
    tob::Pcg32 mine(5), level(5);
    level.randf();
    EXPECT_EQ(bots->seek_destination(mine), house->random_place(level));
}

// A bot's swing catches a pawn within seven; a prop, or a pawn beyond, is a miss like anybody's.
TEST_F(WorldBotsTest, BotSwingsCatchWithinSevenAndMissOtherwise) {
    // The role is set before the sync, so that the bot is a seeker when it is looked up.
    seeking();
    bots->sync();
    Bot* seeker = bots->find(BOT0);
    ASSERT_TRUE(seeker);
    seeker->position = at(house->_room_center(0));
    int misses = 0;
    game.dizzied.connect([&](int id) { misses += id == BOT0; });
    struct Case {
        float away;
        bool kind_pawn;
        bool caught;
    } cases[] = {{7.5f, true, false}, {6.5f, false, false}, {6.5f, true, true}};
    int missed = 0;
    for (auto c : cases) {
        // Past the longest dizziness of the last miss.
        peers.clock.advance_sec(DIZZY_AGAIN_TIME + 0.1);
        // A catch turns the host into a seeker, so the role is set back before each swing.
        RoundStage::round(game).participants.find(HOST)->role = HIDER;
        glm::vec3 where = seeker->position + glm::vec3(c.away, 0, 0);
        pawns = {{HOST, where, -1, HIDER, 0}};
        // The places go into the game's reports as well as the roster, so that both agree on the
        // distance being tried.
        game.report_position(HOST, where);
        game.report_position(BOT0, seeker->position);
        // The candidate's own place is the seeker's feet in each case, so the miss at 7.5 has to
        // come from where the pawn stands and not from the candidate.
        BotCandidate cand{c.kind_pawn ? BotCandidate::Kind::Pawn : BotCandidate::Kind::Prop, props::CHAIR,
                          HOST, seeker->position, 1.0f};
        bots->bot_catch(*seeker, cand);
        EXPECT_EQ(game.round().role_of(HOST) == SEEKER, c.caught) << c.away << " " << c.kind_pawn;
        // `misses` runs over the whole loop, so it is compared with a running count: 1, 2 and
        // still 2 after the catch.
        missed += !c.caught;
        EXPECT_EQ(misses, missed) << c.away << " " << c.kind_pawn;
        EXPECT_EQ(game.dizzy_left(BOT0) > 0.0, !c.caught) << c.away << " " << c.kind_pawn;
    }
}

TEST_F(WorldBotsTest, KeepsOneBotPerBotParticipantWithItsRole) {
    RoundStage::round(game).participants.find(BOT1)->role = SEEKER;
    bots->sync();
    ASSERT_EQ(bots->bots().size(), 2u);
    EXPECT_EQ(bots->find(BOT0)->role, HIDER);
    EXPECT_EQ(bots->find(BOT1)->role, SEEKER);
    EXPECT_FALSE(bots->find(HOST));
    glm::vec2 spawn = house->def->hider_spawn;
    for (auto& [id, b] : bots->bots()) {
        // Both bots are first put within 4 of the hiders' spawn, the one with the seeker role too,
        // as no round has started.
        EXPECT_LE(std::abs(b->position.x - spawn.x), 4.0f);
        EXPECT_LE(std::abs(b->position.z - spawn.y), 4.0f);
    }
    // Lowering the count drops the bot with the higher id at the next sync; BOT0 stays.
    game.set_bot_count(1);
    bots->sync();
    EXPECT_EQ(bots->bots().size(), 1u);
    EXPECT_TRUE(bots->find(BOT0));
    RoundStage::round(game).participants.find(BOT0)->role = SEEKER;
    bots->sync();
    EXPECT_EQ(bots->find(BOT0)->role, SEEKER);
}

TEST_F(WorldBotsTest, RoundStartsPutSeekersAtTheSeekerSpawn) {
    // Set before the round starts, because `level_ready` places each bot by its role.
    RoundStage::round(game).participants.find(BOT1)->role = SEEKER;
    start_round();
    Bot* s = bots->find(BOT1);
    EXPECT_EQ(s->state(), Bot::State::WAIT);
    EXPECT_LE(std::abs(s->position.x - house->def->seeker_spawn.x), House::SEEKER_SPREAD);
    EXPECT_EQ(bots->find(BOT0)->state(), Bot::State::GO);
    std::vector<PawnSnapshot> list;
    bots->append_snapshots(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, BOT1);
    EXPECT_EQ(list[1].role, SEEKER);
}

TEST_F(WorldBotsTest, ACaughtBotBecomesASeekerAndSearches) {
    start_round();
    peers.run(5.0);
    seeking();
    RoundStage::round(game).participants.find(BOT1)->role = SEEKER;
    peers.step(TICK);
    Bot* b = bots->find(BOT1);
    // The signal is sent by hand with the caught bot first. The disguise is gone as soon as the
    // signal returns, while the search begins with the next step.
    game.caught.emit(BOT1, BOT0);
    EXPECT_EQ(b->form, -1);
    EXPECT_EQ(b->role, SEEKER);
    peers.step(TICK);
    EXPECT_EQ(b->state(), Bot::State::SEARCH);
}

TEST_F(WorldBotsTest, StatesAreRelayedFifteenTimesASecond) {
    testpeers::Peer& client = peers.join("친구");
    peers.run(1.0);
    ASSERT_EQ(host.net->players.size(), 2u);
    bots->sync();
    std::vector<std::vector<BotState>> got;
    // The connection is tied to the bots' lifetime, and each message is kept whole, so the count
    // of lists is the count of sends.
    client.game->bots_received.connect(bots->lifetime(), [&](std::vector<BotState> e) { got.push_back(e); });
    peers.run(2.0);
    // 15 a second over 2 seconds is 30; the margin covers sends that fall on either edge of the
    // run.
    EXPECT_NEAR(double(got.size()), 30.0, 2.0);
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.back().size(), 2u);
    Bot* b = bots->find(got.back()[0].id);
    ASSERT_TRUE(b);
    // The last message may be a fifteenth of a second old and the bot has walked on since, hence a
    // distance and not equality.
    EXPECT_LT(glm::length(got.back()[0].pos - b->position), 0.5f);
    EXPECT_EQ(got.back()[0].form, b->form);
}

// A seeker bot and an undisguised hider 10 apart on open ground, with or without a wall between.
struct ChaseTest : ::testing::Test, PawnRoster {
    tob::CollisionWorld physics;
    testpeers::Peers peers;
    testpeers::Peer& host = peers.host("방장", 1);
    Game& game = *host.game;
    std::vector<PawnSnapshot> pawns;
    WorldBots* bots = nullptr;
    int caught = 0;
    float caught_at = -1.0f;

    std::vector<PawnSnapshot> roster_pawns() const override { return pawns; }
    std::optional<glm::vec3> roster_pos(int id) const override {
        // The host has to be the first entry of `pawns`; other ids are unknown to this roster.
        if (id == HOST) return pawns[0].pos;
        return std::nullopt;
    }

    ChaseTest() {
        // The slab is 1 thick and centred at -0.5, so the ground's top is at height 0.
        peers.tree.root()->add<tob::StaticBody3D>(
            physics, tob::CollisionShape::box({400.0f, 1.0f, 400.0f}, {0.0f, -0.5f, 0.0f}), 1);
        bots = peers.tree.root()->add<WorldBots>(physics, *host.net, game, *host.profile, *this);
        game.caught.connect(bots->lifetime(), [this](int, int) {
            ++caught;
            // Measured inside the signal, before either of the two can move on.
            caught_at = glm::length(pawns[0].pos - bots->find(BOT0)->position);
        });
        RoundStage::round(game).phase = SEEK;
        RoundStage::round(game).phase_end = host.net->server_time() + 1e6;
        RoundStage::round(game).participants.find(BOT0)->role = SEEKER;
        bots->sync();
        pawns = {{HOST, {0.0f, 0.3f, -10.0f}, -1, HIDER, 0}};
        game.report_position(HOST, pawns[0].pos);
        // Placed after the sync, which is what creates the bot, and 10 from the host along z.
        bots->find(BOT0)->position = {0.0f, 0.3f, 0.0f};
    }
};

TEST_F(ChaseTest, AHiderBehindAWallIsIgnored) {
    // Halfway between the two, from -15 to 15 in x and 8 high, so it cuts the straight line at z
    // -5.
    peers.tree.root()->add<tob::StaticBody3D>(physics,
                                              tob::CollisionShape::box({30.0f, 8.0f, 1.0f}, {0, 4, -5}), 2);
    peers.run(3.0);
    EXPECT_EQ(caught, 0);
    EXPECT_EQ(game.round().role_of(HOST), HIDER);
    EXPECT_NE(bots->find(BOT0)->path(), std::vector<glm::vec3>{pawns[0].pos});
}

TEST_F(ChaseTest, AHiderInClearSightIsChasedAndStruckAt3point5) {
    peers.run(3.0);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(game.round().role_of(HOST), SEEKER);
    EXPECT_LT(caught_at, 3.5f);
    // The bot closes in a little each step, so the first step under 3.5 is still well over 3. A
    // lower value would mean that it kept walking before it struck.
    EXPECT_GT(caught_at, 3.0f) << "struck as soon as it came within reach";
}

// Whole rounds of bots only, one on every map at every level: every hider is disguised within the
// first second of the seeking, its disguise clear of everything around it.
TEST(BotRounds, EveryMapsRoundEndsWithHidersHiddenAndNoBotStuckLong) {
    for (int map = 0; map < maps::count(); ++map)
        for (BotLevel level : {BotLevel::EASY, BotLevel::NORMAL, BotLevel::HARD}) {
            botrounds::BotArena arena(map, 8, uint64_t(map) + 1, level);
            RoundStage::times(*arena.game).seek = 90.0;
            const std::string what = maps::get_map(map).name + " " + bot_level_name(level);
            // Asserted, because `finished[0]` below exists only if a round was played to its end.
            ASSERT_TRUE(arena.play_rounds(1, 400.0)) << what;
            const botrounds::RoundStats& r = arena.finished[0];
            EXPECT_EQ(r.map_id, map);
            // Without this a round with no hiders would pass the next check as 0 == 0.
            EXPECT_GT(r.hiders, 0);
            EXPECT_EQ(r.hidden_at_seek, r.hiders) << what;
            EXPECT_EQ(r.touching, 0) << what << ": a disguise meets a prop, another disguise or a wall";
            // A wedged bot tries a new path, then gives its goal up, within about a second.
            EXPECT_LE(r.longest_stuck, 3.0) << what;
        }
}

TEST_F(WorldBotsTest, ALevelHandedOverAgainMidRoundLeavesTheBotsAndTheWaitingPhaseGathersThem) {
    start_round();
    Bot* b = bots->find(BOT0);
    const glm::vec3 away = b->position + glm::vec3(5.0f, 0.0f, 5.0f);
    b->position = away;
    bots->level_ready(*house);
    EXPECT_EQ(b->position, away) << "the round had already started on this level";
    // The round's number is unchanged here: the waiting phase alone makes the handover move the
    // bots.
    RoundStage::round(game).phase = WAIT;
    bots->level_ready(*house);
    // The start point can be worked out again from the level, the game and the id, so the bot's
    // place is compared exactly.
    EXPECT_EQ(b->position, wait_start_point(*house, game, BOT0));
}
