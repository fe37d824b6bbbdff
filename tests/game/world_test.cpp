/*
 * Plays whole rounds of the game in one process: a host and its clients share a scene tree, and
 * simulated frames move them all on together. A test starts the host, joins clients, opens a World
 * on the peers it wants to watch and then steps time until a phase or a relayed state arrives.
 * Checks compare three layers that can drift apart, the replicated round record, the World's pawns
 * and house, and what the headless HUD was last told. Waiting ends as soon as a condition holds,
 * so a further frame is often stepped before the World's reaction is checked. Rare situations are
 * set up by writing the round record directly and emitting the game's signals by hand.
 */
#include "game/world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "engine/platform/keys.h"
#include "engine/render/scene.h"
#include "engine/render/view_cover.h"
#include "game/catalog/props.h"
#include "game/korean.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/avatar.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/remote_pawn.h"
#include "game/shell/main.h"
#include "game/world/start_points.h"
#include "game/world/world_bots.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

// Simulated seconds per step. Time limits in these tests count this time, not the wall clock, so
// one second of limit is about sixty steps however slow the machine is.
constexpr double FRAME = 1.0 / 60.0;

// Ties a peer to the World opened for it. Both pointers are borrowed, so copies refer to the same
// peer and World, and a Player must not be used once its World has been freed.
struct Player {
    testpeers::Peer* peer;
    World* world;
    // Holds only while the World's HUD really is a HeadlessHud; with another kind the cast gives
    // null and the dereference is undefined.
    HeadlessHud& hud() const { return *dynamic_cast<HeadlessHud*>(world->hud()); }
    int id() const { return peer->net->my_id(); }
    Game& game() const { return *peer->game; }
};

// gtest builds a new fixture for each test, so peers, worlds and rounds do not carry over from one
// test to the next.
struct WorldTest : ::testing::Test {
    testpeers::Peers peers;

    // Begins a hosted game with short phases. Wait 1, hide 3, seek 20 and result 2 add up to 26
    // seconds, so a full cycle fits into run_until's default limit of 30. The times are set before
    // host_begin so that they are in place when the game starts.
    testpeers::Peer& start_host(int bots) {
        testpeers::Peer& h = peers.add("방장");
        RoundStage::times(*h.game).hide = 3.0;
        RoundStage::times(*h.game).seek = 20.0;
        RoundStage::times(*h.game).wait = 1.0;
        RoundStage::times(*h.game).result = 2.0;
        // Far longer than the 20 seconds of seeking, so no hint replaces a HUD message that a test
        // is about to compare. The hint test lowers it again.
        RoundStage::times(*h.game).hint_every = 1000.0;
        // An EXPECT rather than an ASSERT, because a gtest ASSERT returns without a value and this
        // function has to return a peer.
        EXPECT_EQ(h.net->host_game(), "");
        h.game->host_begin(bots);
        return h;
    }
    // Returns once the client is online and holds participant records. A World opened right
    // afterwards therefore finds a round to show, unlike the one in ShownClient, which opens
    // earlier.
    testpeers::Peer& join(const std::string& name) {
        testpeers::Peer& c = peers.join(name);
        EXPECT_TRUE(run_until([&] { return c.net->online && !c.game->round().participants.empty(); }));
        return c;
    }
    // The World goes under the root of the shared tree and stays there when the returned Player is
    // dropped. Some tests rely on that and ignore the result, needing just a running host World.
    // The services passed in decide whose game the World plays.
    Player open_world(testpeers::Peer& p) { return {&p, peers.tree.root()->add<World>(p.services())}; }
    // Checks before it steps, so a condition that already holds costs no frame and the state is
    // left exactly as it was when it came true. Returns false after `limit` simulated seconds
    // instead of failing itself, which leaves the caller to choose between ASSERT and EXPECT.
    bool run_until(const std::function<bool()>& done, double limit = 30.0) {
        for (double t = 0; t < limit; t += FRAME) {
            if (done()) return true;
            peers.step(FRAME);
        }
        // The last step of the loop may have been the one that fulfilled the condition, so it is
        // checked once more.
        return done();
    }
    void leave_the_host_alone_in_a_round(Role host_role);
    // Compares floats exactly and in order: peers are expected to build the very same list from
    // the round's map and seed, not merely a similar one. The size check comes first because the
    // loop indexes both lists by the length of the first.
    static bool same_props(const World& a, const World& b) {
        if (a.house()->props.size() != b.house()->props.size()) return false;
        for (size_t i = 0; i < a.house()->props.size(); ++i) {
            const PropRecord &x = a.house()->props[i], &y = b.house()->props[i];
            if (x.type != y.type || x.pos != y.pos || x.yaw != y.yaw) return false;
        }
        return true;
    }
    // A walkable ground point for a hider such that a seeker `gap` further along +z has no prop and
    // no other pawn within reach.
    static std::optional<glm::vec3> open_spot(const House& h, float gap, glm::vec3 other) {
        constexpr float CLEAR = 5.6f;  // beyond a seeker's reach
        // Tried in this order, and the first that passes wins: the two spawns, the room centres,
        // then the yard points.
        std::vector<glm::vec2> candidates{h.def->hider_spawn, h.def->seeker_spawn};
        for (size_t i = 0; i < h.def->rooms.size(); ++i) candidates.push_back(h._room_center(int(i)));
        candidates.insert(candidates.end(), h.def->yard.begin(), h.def->yard.end());
        for (glm::vec2 c : candidates) {
            // Clearance is measured from where the seeker will stand, since it is the seeker's aim
            // that must find nothing but the hider.
            const glm::vec2 seeker = c + glm::vec2(0.0f, gap);
            // The other pawn must be more than 7.6 away. The extra 2 over CLEAR leaves room for it
            // being a body and not a point.
            bool ok = glm::length(glm::vec2(other.x, other.z) - seeker) > CLEAR + 2.0f;
            // Measured to the prop's edge, not its centre: a prop of radius 0.5 has to be centred
            // more than 6.1 from the seeker.
            for (const PropRecord& p : h.props)
                ok = ok && glm::length(glm::vec2(p.pos.x, p.pos.z) - seeker) - p.radius > CLEAR;
            // The map's 2D y is the world's z. The point lies half a unit above the ground, so the
            // pawn drops onto the floor instead of starting inside it.
            if (ok) return glm::vec3(c.x, 0.5f, c.y);
        }
        // No candidate qualified on this house; the caller has to check before using the result.
        return std::nullopt;
    }
};

}  // namespace

TEST_F(WorldTest, AWholeRoundAgreesOnEveryPeerAndTheNextIsOnAnotherMap) {
    testpeers::Peer& h = start_host(0);
    testpeers::Peer& p1 = join("하나");
    testpeers::Peer& p2 = join("둘");
    Player host = open_world(h), one = open_world(p1), two = open_world(p2);
    Player all[] = {host, one, two};

    // Redraw until the host seeks and the first client hides (three players: one seeker).
    for (int tries = 0; tries < 40; ++tries) {
        // Matching round ids matter as well as the phase: after a redraw a client can still be in
        // HIDE of the previous round and would pass on the phase alone.
        ASSERT_TRUE(run_until([&] {
            for (const Player& p : all)
                if (p.game().round().phase != HIDE || p.game().round().round_id != h.game->round().round_id)
                    return false;
            return h.game->round().phase == HIDE;
        }));
        // Id 1 is the host. Were each draw even among three players, missing the seeker's role 40
        // times running would have a chance of about one in ten million.
        if (h.game->round().role_of(1) == SEEKER) break;
        h.game->new_round_now();
        peers.step(FRAME);
    }
    ASSERT_EQ(h.game->round().role_of(1), SEEKER);
    // Kept by value, because the host's round record moves on to the next round before these are
    // compared for the last time.
    const int round = h.game->round().round_id;
    const int map = h.game->round().map_id;
    for (const Player& p : all) {
        EXPECT_EQ(p.world->house()->map_id, map);
        EXPECT_TRUE(same_props(*host.world, *p.world));
        EXPECT_EQ(p.world->me()->role, p.game().my_role());
        EXPECT_EQ(p.hud().intro_role, p.game().my_role());
        EXPECT_EQ(p.hud().intro_map, maps::name_of(map));
    }
    EXPECT_TRUE(host.world->me()->frozen);
    EXPECT_FALSE(one.world->me()->frozen);
    // The blindfolded seeker is offered nothing; the hider may copy props.
    EXPECT_EQ(host.hud().action_text, "");

    // The hider walks up to a prop and turns into it.
    const PropRecord& prop = one.world->house()->props.front();
    // Stands clear of the prop's own radius, beside it along x, with a small drop to the floor.
    one.world->me()->teleport(prop.pos + glm::vec3(prop.radius + 1.5f, 0.5f, 0.0f));
    peers.step(FRAME);
    ASSERT_TRUE(run_until([&] { return one.world->target().has_value(); }, 1.0));
    // Read from the target and not from `prop`, since another prop near the same place may be the
    // one picked.
    const int disguise = one.world->target()->type;
    EXPECT_EQ(one.hud().action_text,
              korean::with_particle(props::name_of(disguise), korean::Particle::EURO) + "|변신");
    // The action is queued and takes effect in the frame stepped next, so the form can be checked
    // only after that step.
    one.world->me()->queue_action();
    peers.step(FRAME);
    ASSERT_EQ(one.world->me()->form, disguise);
    EXPECT_EQ(one.hud().message.text,
              korean::with_particle(props::name_of(disguise), korean::Particle::EURO) + " 변신!");

    // It settles in the open, where nothing else stands near.
    auto spot = open_spot(*one.world->house(), props::radius(disguise) + 1.0f, two.world->me()->position);
    ASSERT_TRUE(spot) << "no open spot on map " << map;
    one.world->me()->teleport(*spot);
    // Form and position both have to reach the other two peers. The small tolerance allows for a
    // shown position that has not quite settled on the real one.
    ASSERT_TRUE(run_until([&] {
        for (const Player& p : {host, two}) {
            auto it = p.world->remotes().find(one.id());
            if (it == p.world->remotes().end() || it->second->form != disguise) return false;
            if (glm::length(it->second->position - one.world->me()->position) > 0.05f) return false;
        }
        return true;
    }));

    // Seeking starts: the seeker is free and everybody hears it.
    ASSERT_TRUE(
        run_until([&] { return two.game().round().phase == SEEK && host.game().round().phase == SEEK; }));
    peers.step(FRAME);
    EXPECT_FALSE(host.world->me()->frozen);
    EXPECT_EQ(host.hud().message.text, "찾기 시작!");
    EXPECT_EQ(one.hud().message.text, "수색자가 찾으러 와요! 움직이지 마세요");

    // The seeker steps up behind it, facing it, and swings.
    const float r = props::radius(disguise);
    // This is the point open_spot checked. The seeker stands on the +z side, so a camera looking
    // toward -z has the hider straight ahead.
    host.world->me()->teleport(one.world->me()->position + glm::vec3(0.0f, 0.0f, r + 1.0f));
    host.world->cam()->yaw = 0.0f;  // looking toward -z
    peers.step(FRAME);
    ASSERT_TRUE(run_until([&] { return host.world->target().has_value(); }, 0.5));
    // The props are still in place here, so the target's kind is checked before its id; the
    // message prints the positions needed to see which thing got in the way.
    ASSERT_EQ(host.world->target()->kind, ActionTarget::Kind::Pawn)
        << host.world->target()->type << " at " << host.world->target()->pos.x << ","
        << host.world->target()->pos.z << " seeker " << host.world->me()->position.x << ","
        << host.world->me()->position.z << " spot " << spot->x << "," << spot->z << " map " << map;
    EXPECT_EQ(host.world->target()->id, one.id());
    EXPECT_EQ(host.hud().action_text, "잡기!");
    host.world->me()->queue_action();
    // Waits for the changed role on all three peers, as the catch is decided once and the clients
    // learn of it later.
    ASSERT_TRUE(run_until(
        [&] {
            for (const Player& p : all)
                if (p.game().round().role_of(one.id()) != SEEKER) return false;
            return true;
        },
        2.0));
    peers.step(FRAME);
    EXPECT_EQ(one.world->me()->role, SEEKER);
    // A form of -1 means undisguised. Being caught has to drop the disguise along with the hider's
    // role.
    EXPECT_EQ(one.world->me()->form, -1);
    EXPECT_EQ(one.hud().message.text, "방장에게 잡혔어요!\n이제 수색자가 되어 다른 친구를 찾아요");
    EXPECT_EQ(host.hud().message.text, "찾았다! 하나 (+1점)");
    EXPECT_EQ(two.hud().message.text, "방장 님이 하나 님을 찾았어요!");
    // The pawn's look on a third peer arrives separately from the role, so it gets a wait of its
    // own.
    ASSERT_TRUE(run_until([&] { return two.world->remotes().at(one.id())->form == -1; }, 1.0));

    // The last hider outlasts the seeking time.
    ASSERT_TRUE(
        run_until([&] { return two.game().round().phase == RESULT && one.game().round().phase == RESULT; }));
    peers.step(FRAME);
    for (const Player& p : all) {
        EXPECT_EQ(p.game().round().participants, h.game->round().participants);
        EXPECT_EQ(p.game().round().winner, HIDER);
        EXPECT_EQ(p.hud().results, 1);
        EXPECT_EQ(p.hud().result, h.game->result());
        EXPECT_EQ(p.hud().result_map, maps::get_map(map).name);
        // Only the second client won: the host was the seeker, and the first client was caught,
        // which costs it the win even though the hiders' side won.
        EXPECT_EQ(p.hud().result_won, p.id() == two.id());
    }
    // The reveal tells it as it went: one caught by the host, two hidden to the end.
    const RoundResult& told = h.game->result();
    EXPECT_EQ(told.round, round);
    EXPECT_EQ(told.winner, HIDER);
    const RoundFate* caught = told.fates.find(one.id());
    ASSERT_NE(caught, nullptr);
    EXPECT_TRUE(caught->hider && caught->caught);
    EXPECT_EQ(caught->by, "방장");
    EXPECT_EQ(told.fates.find(two.id())->caught, false);
    // Hiding to the end gained 2 and a catch gained 1, while the caught hider's score stays 0. The
    // totals below equal these gains, so the rounds cut short by the redraws above added nothing.
    EXPECT_EQ(told.fates.find(two.id())->gained, 2);
    EXPECT_EQ(told.fates.find(1)->gained, 1);
    EXPECT_FALSE(told.fates.find(1)->hider);
    EXPECT_EQ(h.game->round().participants.find(1)->score, 1);
    EXPECT_EQ(h.game->round().participants.find(two.id())->score, 2);
    EXPECT_EQ(h.game->round().participants.find(one.id())->score, 0);

    // The next round is on another map, the same on every peer.
    ASSERT_TRUE(run_until([&] {
        for (const Player& p : all)
            if (p.game().round().round_id != round + 1 || p.game().round().phase != HIDE) return false;
        return true;
    }));
    peers.step(FRAME);
    EXPECT_NE(h.game->round().map_id, map);
    for (const Player& p : all) {
        EXPECT_EQ(p.world->house()->map_id, h.game->round().map_id);
        EXPECT_TRUE(same_props(*host.world, *p.world));
        EXPECT_EQ(p.world->me()->form, -1);
        EXPECT_EQ(p.world->me()->role, h.game->round().role_of(p.id()));
        for (const auto& [id, pawn] : p.world->remotes()) EXPECT_EQ(pawn->form, -1) << id;
    }
}

// A player who falls out of the level comes back on its own slot for the phase: the waiting slot
// while the game waits, whatever role it still holds (it used to be put on a round slot of that
// role), and its round slot in a round.
TEST_F(WorldTest, FallingOutPutsThePlayerOnItsSlotForThePhase) {
    testpeers::Peer& h = start_host(1);
    Player host = open_world(h);
    peers.step(FRAME);
    // The order follows the game's own: waiting comes first, and the hiding phase is then reached
    // simply by letting time run.
    for (const Phase phase : {WAIT, HIDE}) {
        SCOPED_TRACE(PHASE_NAMES[phase]);
        ASSERT_TRUE(run_until([&] { return h.game->round().phase == phase; }, 5.0));
        // Gives the waiting player a seeker's role on purpose. If the slot were chosen by role
        // rather than by phase, the position check below would fail.
        if (phase == WAIT) RoundStage::round(*h.game).participants.find(host.id())->role = SEEKER;
        const House& house = *host.world->house();
        // Worked out before the fall, with the same functions the game offers for placing players.
        const glm::vec3 slot = phase == WAIT ? wait_start_point(house, *h.game, host.id())
                                             : round_start_point(house, *h.game, host.id());
        const glm::vec3 at = host.world->me()->position;
        // Five units below the limit, so a single frame is enough to notice the fall. x and z stay
        // as they were, so only the height can trigger the return.
        host.world->me()->teleport({at.x, PlayerLocal::FALL_OUT_Y - 5.0f, at.z});
        peers.step(FRAME);
        // Exact equality: the one frame stepped must both notice the fall and put the player on
        // the slot, without moving it any further.
        EXPECT_EQ(host.world->me()->position, slot);
    }
}

TEST_F(WorldTest, JoiningDuringSeekStartsAnUnfrozenSeekerAtTheSeekerSpawn) {
    testpeers::Peer& h = start_host(1);
    Player host = open_world(h);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == SEEK; }));
    // The host runs its bot itself; only humans are remote pawns there.
    EXPECT_TRUE(host.world->remotes().empty());
    ASSERT_NE(host.world->bots()->find(BOT_BASE), nullptr);
    // For a bot on the host the position comes from the bot itself, as there is no remote pawn to
    // ask.
    EXPECT_EQ(host.world->pawn_pos(BOT_BASE), host.world->bots()->find(BOT_BASE)->global_position());
    // Passing false leaves out the host's own player, so the single entry is the bot.
    EXPECT_EQ(host.world->all_pawns(false).size(), 1u);

    testpeers::Peer& c = join("늦게");
    ASSERT_EQ(c.game->round().phase, SEEK);
    Player late = open_world(c);
    EXPECT_EQ(late.world->house()->map_id, h.game->round().map_id);
    EXPECT_EQ(late.world->me()->role, SEEKER);
    EXPECT_FALSE(late.world->me()->frozen);
    const glm::vec2 spawn = late.world->house()->def->seeker_spawn;
    // The spread applies to x and z separately, so the start may lie anywhere in a square around
    // the spawn. The spawn's y is the world's z.
    EXPECT_LE(std::abs(late.world->me()->position.x - spawn.x), House::SEEKER_SPREAD);
    EXPECT_LE(std::abs(late.world->me()->position.z - spawn.y), House::SEEKER_SPREAD);
    EXPECT_EQ(late.hud().message.text, "찾기 시작!");
    EXPECT_EQ(late.hud().intros, 1);
    // On a client the bot and the host are remote pawns alike.
    EXPECT_TRUE(late.world->remotes().contains(BOT_BASE));
    EXPECT_TRUE(late.world->remotes().contains(1));
    peers.step(FRAME);
    EXPECT_TRUE(host.world->remotes().contains(c.net->my_id()));
    // The host relays its bot's state, so the client sees it where the host has it.
    ASSERT_TRUE(run_until([&] { return late.world->remotes().at(BOT_BASE)->visible; }, 1.0));
    // The client simulates no bots. It would otherwise have two pawns for one id, its own and the
    // relayed one.
    EXPECT_TRUE(late.world->bots()->bots().empty());
}

// A seeker's swing shows on its pawn on every other peer, the host's bots' swings too.
TEST_F(WorldTest, SwingsShowOnThePawnEverywhere) {
    testpeers::Peer& h = start_host(1);
    Player host = open_world(h);
    testpeers::Peer& c = join("손님");
    Player guest = open_world(c);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == SEEK; }));
    const int cid = c.net->my_id();
    // The roles are written into both copies of the round, because a direct write sends nothing
    // and the guest would keep the role it was dealt.
    for (testpeers::Peer* p : {&h, &c}) {
        RoundStage::round(*p->game).participants.find(cid)->role = SEEKER;
        RoundStage::round(*p->game).participants.find(BOT_BASE)->role = SEEKER;
    }
    // The pawn keeps a role of its own beside the round record, so it has to be told as well.
    guest.world->me()->set_role(SEEKER);
    ASSERT_TRUE(run_until(
        [&] { return host.world->remotes().contains(cid) && host.world->remotes().at(cid)->visible; }, 2.0));
    const Avatar* guest_there = host.world->remotes().at(cid)->visual->avatar;
    // The baseline: with no swing running yet, a value above zero later can come only from the
    // action that follows.
    ASSERT_EQ(guest_there->swing_left(), 0.0);
    guest.world->me()->action();
    // Two frames give the swing time to travel to the other peer and be shown there.
    peers.step(FRAME);
    peers.step(FRAME);
    EXPECT_GT(guest_there->swing_left(), 0.0) << "the host sees the guest's swing";
    // The host's bot strikes: the guest sees it swing.
    ASSERT_TRUE(run_until([&] { return guest.world->remotes().at(BOT_BASE)->visible; }, 2.0));
    const Avatar* bot_there = guest.world->remotes().at(BOT_BASE)->visual->avatar;
    // Reports the swing directly rather than waiting for the bot to get near somebody, which would
    // depend on how it wanders.
    host.world->bots()->bot_swung(*host.world->bots()->find(BOT_BASE));
    peers.step(FRAME);
    peers.step(FRAME);
    EXPECT_GT(bot_there->swing_left(), 0.0) << "the guest sees the bot's swing";
}

TEST_F(WorldTest, JoiningDuringResultShowsThatRoundsRevealAndWaitsForTheNextHide) {
    testpeers::Peer& h = start_host(1);
    // The returned Player is not needed, but the World stays in the tree and runs the host's bot.
    open_world(h);
    // Wait, hide and seek take 24 seconds at most here, so the longer limit leaves ample room.
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == RESULT; }, 60.0));
    testpeers::Peer& c = join("늦게");
    ASSERT_EQ(c.game->round().phase, RESULT);
    Player late = open_world(c);
    EXPECT_EQ(late.hud().results, 1);
    EXPECT_EQ(late.hud().result, h.game->result());
    EXPECT_EQ(late.hud().result.winner, h.game->round().winner);
    EXPECT_EQ(late.hud().result_map, maps::get_map(h.game->round().map_id).name);
    // The optional stays empty, which differs from false: the newcomer neither won nor lost.
    EXPECT_FALSE(late.hud().result_won.has_value()) << "it played no round that could end";
    EXPECT_EQ(late.world->house()->map_id, h.game->round().map_id);
    EXPECT_EQ(late.hud().intros, 0);
    EXPECT_EQ(late.hud().action_text, "");
    ASSERT_TRUE(run_until([&] { return c.game->round().phase == HIDE; }));
    peers.step(FRAME);
    EXPECT_EQ(late.hud().intros, 1);
    EXPECT_EQ(late.world->house()->map_id, h.game->round().map_id);
}

// The pawn visual of participant `id` as peer p shows it.
const PawnVisual* visual_of(const Player& p, int id) {
    if (id == p.id()) return p.world->me()->visual;
    if (const Bot* b = p.world->bots()->find(id)) return b->visual;
    auto it = p.world->remotes().find(id);
    return it == p.world->remotes().end() ? nullptr : it->second->visual;
}

// A miss shows as stars over the seeker on every peer; at the round's end every hider never found
// glows on every peer, and the glow goes with the result.
TEST_F(WorldTest, DizzySeekersWearStarsAndTheHidersNeverFoundGlowInTheResult) {
    // The bots' own draws, fixed: a round that some hider survives.
    tob::global_rng().seed(26);
    testpeers::Peer& h = start_host(3);
    testpeers::Peer& c = join("손님");
    Player host = open_world(h), guest = open_world(c);
    ASSERT_TRUE(run_until([&] { return c.game->round().phase == SEEK; }));
    // A reference into the host's live round, so it follows later changes; the seeker's id is
    // therefore copied out below.
    const auto& parts = h.game->round().participants;
    const auto seeker =
        std::find_if(parts.begin(), parts.end(), [](const auto& e) { return e.second.role == SEEKER; });
    ASSERT_NE(seeker, parts.end());
    const int who = seeker->first;
    // A catch aimed at nobody counts as a miss, which is what makes the seeker dizzy. Calling it
    // directly avoids having to steer a pawn.
    ASSERT_TRUE(h.game->do_catch(who, NO_PAWN));
    peers.step(FRAME);
    peers.step(FRAME);
    for (const Player& p : {host, guest}) {
        ASSERT_NE(visual_of(p, who), nullptr);
        EXPECT_NE(visual_of(p, who)->stars(), nullptr) << p.id();
        for (const auto& [id, part] : parts)
            if (id != who) {
                EXPECT_EQ(visual_of(p, id)->stars(), nullptr) << id;
            }
    }
    // Measured on the client, whose copy of the dizzy time has to run out too. Half a second more
    // than the full time covers the delay in getting there.
    ASSERT_TRUE(run_until([&] { return c.game->dizzy_left(who) == 0.0; }, DIZZY_TIME + 0.5));
    peers.step(FRAME);
    for (const Player& p : {host, guest}) EXPECT_EQ(visual_of(p, who)->stars(), nullptr) << p.id();

    ASSERT_TRUE(run_until([&] { return c.game->round().phase == RESULT; }));
    peers.step(FRAME);
    const RoundResult& r = h.game->result();
    const auto never_found = std::count_if(r.fates.begin(), r.fates.end(),
                                           [](const auto& e) { return e.second.hider && !e.second.caught; });
    // Without at least one survivor the glow would never be seen, and the loop below would check
    // nothing but its absence.
    ASSERT_GT(never_found, 0) << "twenty seconds are too short to find everybody";
    for (const Player& p : {host, guest})
        for (const auto& [id, f] : r.fates) {
            ASSERT_NE(visual_of(p, id), nullptr) << id;
            // Compares two yes-or-no values, so it fails both for a survivor without a glow and
            // for a glow on a seeker or a caught hider.
            EXPECT_EQ(visual_of(p, id)->reveal() != nullptr, f.hider && !f.caught)
                << p.id() << " sees " << id;
        }
    ASSERT_TRUE(run_until([&] { return c.game->round().phase == HIDE; }));
    peers.step(FRAME);
    for (const Player& p : {host, guest})
        for (const auto& [id, f] : r.fates) EXPECT_EQ(visual_of(p, id)->reveal(), nullptr) << id;
}

// A client as the program runs it: the shell opens the world as soon as the host welcomes it,
// before any record of the host's game has arrived.
struct ShownClient {
    // The shell needs some screen to show outside a game; this one satisfies the interface and
    // does nothing.
    struct BlankMenu : Screen {
        void on_back() override {}
    };
    // Adds the peer without joining, so that the shell is already in place when the test connects.
    // The factories run when the shell wants a screen, and the one for the World captures `this`,
    // so the object has to stay where it was built.
    ShownClient(testpeers::Peers& peers, const std::string& name) : peer(&peers.add(name)) {
        app = std::make_unique<tob::App>(peers.tree, std::vector<std::string>{});
        Main::Screens screens;
        screens.menu = [](Main&) { return std::make_unique<BlankMenu>(); };
        screens.world = [this](Main&) { return std::make_unique<World>(peer->services()); };
        shell = peers.tree.root()->add<Main>(*app, *peer->net, std::move(screens));
    }
    // Null while a screen other than a World is shown, which the tests use to tell whether the
    // game is open.
    World* world() const { return dynamic_cast<World*>(shell->current()); }
    // Call it only while world() is not null.
    HeadlessHud& hud() const { return *dynamic_cast<HeadlessHud*>(world()->hud()); }

    testpeers::Peer* peer;
    std::unique_ptr<tob::App> app;
    Main* shell = nullptr;
};

TEST_F(WorldTest, AClientJoiningDuringTheResultShowsTheHostsLevelAndThatRoundsReveal) {
    testpeers::Peer& h = start_host(1);
    h.game->choose_map(4);
    // start_host has already begun a game, so it is begun anew for the chosen map to be the one
    // played.
    h.game->host_begin(1);
    open_world(h);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == RESULT; }, 60.0));
    ShownClient c(peers, "늦게");
    c.peer->net->join_game("127.0.0.1");
    // world() is checked along with the phase because the level and HUD read below exist only once
    // the shell has opened the screen.
    ASSERT_TRUE(run_until([&] { return c.world() && c.peer->game->round().phase == RESULT; }, 5.0));
    peers.step(FRAME);
    EXPECT_EQ(c.world()->house()->map_id, 4);
    EXPECT_EQ(c.hud().results, 1);
    EXPECT_EQ(c.hud().result_map, maps::get_map(4).name);
    EXPECT_EQ(c.hud().result.winner, h.game->round().winner);
    EXPECT_EQ(c.hud().result.round, h.game->round().round_id);
    // The reveal is the whole of what a newcomer gets: no phase message may show in passing while
    // the records arrive.
    EXPECT_EQ(c.hud().messages, 0) << c.hud().message.text;
    ASSERT_TRUE(run_until([&] { return c.peer->game->round().phase == HIDE; }));
    peers.step(FRAME);
    EXPECT_EQ(c.hud().intros, 1);
}

TEST_F(WorldTest, AfterALostHostTheNextGameStartsFromACleanRoundState) {
    testpeers::Peer& first = start_host(1);
    open_world(first);
    ShownClient c(peers, "손님");
    c.peer->net->join_game("127.0.0.1");
    // Leaves the client's game in the middle of a round, so that there is old state that could
    // leak into the next game.
    ASSERT_TRUE(run_until([&] { return c.peer->game->round().phase == SEEK; }));
    ASSERT_EQ(c.hud().intros, 1);
    first.net->leave();
    // Waits for the connection to end and for the shell to close the World. The client's peer and
    // game object live on and are used again below.
    ASSERT_TRUE(run_until([&] { return !c.peer->net->online && !c.world(); }, 15.0));

    // Set up by hand instead of with start_host, so this game keeps its own phase times.
    testpeers::Peer& second = peers.add("새 방장");
    second.game->choose_map(7);
    ASSERT_EQ(second.net->host_game(), "");
    second.game->host_begin(0);
    c.peer->net->join_game("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return c.world() != nullptr; }, 5.0));
    // The World may open before the new host's records have come in, so the client's own entry is
    // awaited separately.
    ASSERT_TRUE(
        run_until([&] { return c.peer->game->round().participants.contains(c.peer->net->my_id()); }, 5.0));
    peers.step(FRAME);
    EXPECT_EQ(c.peer->game->round().phase, WAIT);
    // This HUD belongs to a new World and counts from zero, so an intro here could come only from
    // a phase left over from the first host.
    EXPECT_EQ(c.hud().intros, 0) << "no round of the old game starts again";
    EXPECT_EQ(c.world()->house()->map_id, 7);
}

TEST_F(WorldTest, TwoRoundsOnOneMapRebuildOnlyTheProps) {
    testpeers::Peer& h = start_host(1);
    h.game->choose_map(2);
    h.game->new_round_now();
    Player host = open_world(h);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == HIDE; }));
    // Kept to compare addresses: the second round must reuse this very object and not build an
    // equal one.
    House* level = host.world->house();
    const int seed = h.game->round().map_seed;
    h.game->new_round_now();
    ASSERT_TRUE(run_until([&] { return h.game->round().map_seed != seed; }, 1.0));
    peers.step(FRAME);
    EXPECT_EQ(host.world->house(), level);
    // A reference house built from nothing for the same map and seed, static part first and props
    // second. Matching it shows that no prop of the earlier round was left behind in the reused
    // house.
    House fresh(host.world->collision());
    fresh.build_static(2);
    fresh.build_props(h.game->round().map_seed);
    ASSERT_EQ(level->props.size(), fresh.props.size());
    for (size_t i = 0; i < fresh.props.size(); ++i) EXPECT_EQ(level->props[i].pos, fresh.props[i].pos) << i;
}

TEST_F(WorldTest, EveryLevelBuiltIsCoveredUntilTheRendererHasItReady) {
    testpeers::Peer& h = start_host(1);
    Player host = open_world(h);
    tob::ViewCover& cover = *host.world->cover();
    // As a renderer does once the level would draw without first-time work.
    auto shown = [&] {
        cover.set_world_ready();
        return run_until([&] { return cover.opacity() == 0.0f; }, 1.0);
    };
    EXPECT_EQ(cover.opacity(), 1.0f);
    EXPECT_FALSE(cover.world_ready());
    ASSERT_TRUE(shown());

    // The first round goes to another map than the waiting one; a round on the same map has new props.
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == HIDE; }));
    EXPECT_FALSE(cover.world_ready());
    ASSERT_TRUE(shown());
    // Choosing the map already shown singles out the case where only the props change, and that
    // has to bring the cover back as well.
    h.game->choose_map(host.world->house()->map_id);
    h.game->new_round_now();
    peers.step(FRAME);
    EXPECT_FALSE(cover.world_ready());
    ASSERT_TRUE(shown());

    // A phase that builds nothing leaves the view as it is.
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == SEEK; }));
    EXPECT_TRUE(cover.world_ready());
    EXPECT_EQ(cover.opacity(), 0.0f);
}

TEST_F(WorldTest, AHintSparklesEveryHiderAndTellsEachSideItsOwnText) {
    testpeers::Peer& h = start_host(0);
    // Shorter than the seeking time, so a hint comes up well inside the phase.
    RoundStage::times(*h.game).hint_every = 1.0;
    testpeers::Peer& c = join("하나");
    Player host = open_world(h), one = open_world(c);
    ASSERT_TRUE(run_until([&] { return c.game->round().phase == SEEK; }));
    // The hint is recognised by this value changing, so it is read before the wait and not
    // compared with a fixed number.
    const double before = one.world->hint_time();
    ASSERT_TRUE(run_until([&] { return one.world->hint_time() != before; }, 3.0));
    // Of two players one seeks and one hides, but the draw decides which; the checks below are
    // written by role.
    Player seeker = h.game->round().role_of(1) == SEEKER ? host : one;
    Player hider = h.game->round().role_of(1) == SEEKER ? one : host;
    peers.step(FRAME);
    EXPECT_EQ(seeker.hud().message.text, "삐삐! 숨은 사람이 반짝였어요");
    EXPECT_EQ(hider.hud().message.text, "삐삐! 내 위치가 반짝였어요 (힌트)");
    EXPECT_GT(seeker.world->fx()->child_count(), 0u);
}

TEST_F(WorldTest, PawnsNeverHeardFromAreNotListedAndLeaversAreFreed) {
    testpeers::Peer& h = start_host(0);
    Player host = open_world(h);
    // Puts a participant without a peer into the record. Nobody sends its state, so its pawn
    // exists but has no known position.
    RoundStage::round(*h.game).participants[77] = Participant{"유령", 0, false, HIDER, 0};
    // A direct write to the record notifies nobody; the signal makes the World create the pawn at
    // once, with no frame in between.
    h.game->participants_changed.emit();
    ASSERT_TRUE(host.world->remotes().contains(77));
    EXPECT_EQ(host.world->all_pawns(false).size(), 0u);
    // The zero vector is the answer for a pawn not heard from yet, and likewise for an unknown id
    // at the end of the test.
    EXPECT_EQ(host.world->pawn_pos(77), glm::vec3(0.0f));
    // The first state is what makes the pawn count as seen, so it enters the listing from here on.
    host.world->remotes().at(77)->apply_state({3, 0, 4}, 0, 0, -1);
    ASSERT_EQ(host.world->all_pawns(false).size(), 1u);
    EXPECT_EQ(host.world->pawn_pos(77), glm::vec3(3, 0, 4));
    ASSERT_EQ(host.world->all_pawns(true).size(), 2u);
    // With true the own player is included, and it comes first.
    EXPECT_EQ(host.world->all_pawns(true)[0].id, 1);
    RoundStage::round(*h.game).participants.erase(77);
    h.game->participants_changed.emit();
    EXPECT_FALSE(host.world->remotes().contains(77));
    EXPECT_EQ(host.world->pawn_pos(12345), glm::vec3(0.0f));
}

TEST_F(WorldTest, BackTogglesThePauseMenuAndLeavingResetsTheGame) {
    testpeers::Peer& h = start_host(0);
    Player host = open_world(h);
    host.world->on_back();
    EXPECT_TRUE(host.hud().paused);
    host.world->on_back();
    EXPECT_FALSE(host.hud().paused);
    // Leaving has to do both: close the connection and empty the round, so that nothing of this
    // game remains for the next.
    host.world->leave();
    EXPECT_FALSE(h.net->online);
    EXPECT_TRUE(h.game->round().participants.empty());
}

TEST_F(WorldTest, RelayedBotStatesMoveOnlyBotsAndBrokenOnesAreDropped) {
    testpeers::Peer& h = start_host(1);
    testpeers::Peer& c = join("하나");
    // Just the client opens a World; the bot states it gets are the ones sent by hand below.
    Player one = open_world(c);
    RemotePawn* bot = one.world->remotes().at(BOT_BASE);
    RemotePawn* host_pawn = one.world->remotes().at(1);
    const float nan = std::nanf("");
    // The one valid state. Its values have to survive the two bad ones that follow.
    h.game->send_bots({BotState{BOT_BASE, {4, 0, 5}, 1.0f, 1, props::BOX}});
    peers.run(0.1);
    // A position that is not a number must not reach the pawn, since NaN would spread through
    // whatever is computed from it.
    h.game->send_bots({BotState{BOT_BASE, {nan, 0, 5}, 1.0f, 1, -1}});
    // Well formed, but for id 1, the host's player: a bot state may not move a human's pawn.
    h.game->send_bots({BotState{1, {70, 0, 70}, 0.0f, 1, props::BOX}});
    peers.run(0.1);
    EXPECT_TRUE(bot->visible);
    EXPECT_EQ(bot->position, glm::vec3(4, 0, 5));
    EXPECT_EQ(bot->form, props::BOX);
    EXPECT_NE(host_pawn->position, glm::vec3(70, 0, 70));
    EXPECT_EQ(host_pawn->form, -1);
    // Both bad states are counted under the same reason and charged to the host as sender, so the
    // count is exactly two.
    EXPECT_EQ(c.net->rpc().dropped(tob::PEER_HOST, tob::Drop::OUT_OF_RANGE), 2u);
}

TEST_F(WorldTest, ShownByMainItPlaysFromTheAppsInputThatTheInterfaceLeft) {
    testpeers::Peer& h = start_host(0);
    tob::App app(peers.tree, {});
    Main::Screens screens;
    // Only the World's factory is set, so this test must not send the shell to the menu.
    screens.world = [&](Main&) { return std::make_unique<World>(h.services()); };
    auto* shell = peers.tree.root()->add<Main>(app, *h.net, std::move(screens));
    shell->go_world();
    auto* world = dynamic_cast<World*>(shell->current());
    ASSERT_NE(world, nullptr);
    HeadlessHud& hud = *dynamic_cast<HeadlessHud*>(world->hud());
    peers.step(FRAME);
    // Opening the World may already have shown messages, so the count is compared with this and
    // not with zero.
    const int before = hud.messages;

    tob::InputEvent f;
    f.type = tob::InputEvent::Type::KeyDown;
    f.scancode = tob::key::F;
    f.handled = true;  // a control took it
    app.event.emit(f);
    peers.step(FRAME);
    EXPECT_EQ(hud.messages, before);
    f.handled = false;
    app.event.emit(f);
    peers.step(FRAME);
    EXPECT_EQ(hud.message.text, "물건 가까이 가서 눌러요!");

    // A key held this frame counts in this frame's tick: the player turns toward where it walks.
    world->cam()->yaw = 0.0f;
    const float before_yaw = world->me()->yaw();
    app.input().keys[tob::key::D] = true;
    peers.step(FRAME);
    EXPECT_EQ(world->me()->key_move, glm::vec2(1.0f, 0.0f));
    // Turning right lowers the yaw. The margin of 0.1 radians within one frame rules out mere
    // rounding.
    EXPECT_LT(world->me()->yaw(), before_yaw - 0.1f);
    app.input().keys[tob::key::D] = false;
    peers.step(FRAME);
    EXPECT_EQ(world->me()->key_move, glm::vec2(0.0f));
}

// Whatever keeps the right button's release from reaching the camera, the drag ends with the
// pointer free, and a plain move afterwards turns nothing.
TEST_F(WorldTest, ACameraDragEndsWhenItCanNoLongerHearItsRelease) {
    // The ways a drag can lose its release: another control took it, the pause menu opened, the
    // window lost focus, or the screen went away.
    enum class Cut { ReleasedOverTheInterface, PauseOpened, FocusLost, ScreenClosed };
    for (const Cut cut :
         {Cut::ReleasedOverTheInterface, Cut::PauseOpened, Cut::FocusLost, Cut::ScreenClosed}) {
        // Each case gets its own peers and tree in place of the fixture's, so a capture or a
        // paused screen from one case cannot affect the next.
        testpeers::Peers run;
        testpeers::Peer& h = run.add("방장");
        ASSERT_EQ(h.net->host_game(), "");
        h.game->host_begin(0);
        tob::App app(run.tree, {});
        Main::Screens screens;
        screens.world = [&](Main&) { return std::make_unique<World>(h.services()); };
        // The menu only has to be some other screen that replaces the first World, so a second
        // World serves.
        screens.menu = [&](Main&) { return std::make_unique<World>(h.services()); };
        auto* shell = run.tree.root()->add<Main>(app, *h.net, std::move(screens));
        shell->go_world();
        auto* world = dynamic_cast<World*>(shell->current());
        ASSERT_NE(world, nullptr);
        run.step(FRAME);
        tob::InputEvent press;
        press.type = tob::InputEvent::Type::MouseDown;
        press.button = tob::PointerButton::Right;
        app.event.emit(press);
        ASSERT_TRUE(app.pointer_captured());
        switch (cut) {
            case Cut::ReleasedOverTheInterface: {
                // A copy of the press, so it names the same button. Being marked handled tells the
                // camera that the interface used it, yet the drag must still end.
                tob::InputEvent release = press;
                release.type = tob::InputEvent::Type::MouseUp;
                release.handled = true;
                app.event.emit(release);
                break;
            }
            case Cut::PauseOpened:
                app.back_requested.emit();
                break;
            case Cut::FocusLost:
                app.focus_lost.emit();
                break;
            case Cut::ScreenClosed:
                shell->go_menu("");
                break;
        }
        run.step(FRAME);
        EXPECT_FALSE(app.pointer_captured()) << static_cast<int>(cut);
        // The World was replaced and may have been freed, so its pointer must not be followed past
        // this point.
        if (cut == Cut::ScreenClosed) continue;
        const float yaw = world->cam()->yaw;
        tob::InputEvent move;
        move.type = tob::InputEvent::Type::MouseMotion;
        move.delta = {80.0f, 0.0f};
        app.event.emit(move);
        EXPECT_EQ(world->cam()->yaw, yaw) << static_cast<int>(cut);
    }
}

// The last other player leaves while the hiders hide: the host's player, frozen or disguised as
// the round had it, stands free and undisguised at its waiting slot again.
void WorldTest::leave_the_host_alone_in_a_round(Role host_role) {
    testpeers::Peer& h = start_host(0);
    testpeers::Peer& c = join("손님");
    Player host = open_world(h);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == HIDE; }));
    // Forces the wanted role on the host and the other one on the guest. 1 - role swaps the two
    // sides because their values are 0 and 1.
    for (auto& [id, p] : RoundStage::round(*h.game).participants)
        p.role = id == 1 ? host_role : Role(1 - host_role);
    h.game->participants_changed.emit();
    // The World has already started this round with the dealt role, so the pawn is started again
    // with the forced one, on the spot where it stands.
    host.world->me()->start_round(host_role, host.world->me()->position);
    if (host_role == HIDER) host.world->me()->set_form(props::CHAIR);
    ASSERT_EQ(host.world->me()->frozen, host_role == SEEKER);
    c.net->leave();
    // Hiding lasts 3 seconds here and would lead to seeking, so WAIT within one second can only
    // come from the guest leaving.
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == WAIT; }, 1.0));
    peers.step(FRAME);
    EXPECT_FALSE(host.world->me()->frozen);
    EXPECT_EQ(host.world->me()->form, -1);
    EXPECT_EQ(host.hud().message.text, "곧 시작해요! 집 안을 둘러보세요");
    const glm::vec3 slot = wait_start_point(*host.world->house(), *h.game, 1);
    // Compared with a tolerance, because the freed player has already been through a frame of
    // movement.
    EXPECT_LT(glm::length(host.world->me()->position - slot), 1.0f);
}

TEST_F(WorldTest, AFrozenSeekerLeftAloneWaitsFreeAtItsSlot) {
    leave_the_host_alone_in_a_round(SEEKER);
}

TEST_F(WorldTest, ADisguisedHiderLeftAloneWaitsUndisguisedAtItsSlot) {
    leave_the_host_alone_in_a_round(HIDER);
}

TEST_F(WorldTest, WaitingOnAnotherMapLoadsItAndPutsThePlayerAtItsHiderSpawn) {
    testpeers::Peer& h = start_host(0);
    Player host = open_world(h);
    ASSERT_EQ(host.hud().message.text, "곧 시작해요! 집 안을 둘러보세요");
    House* old = host.world->house();
    // Four maps on, wrapping round at the end. Other tests use map 7, so there are at least eight
    // maps and the result differs from the current one.
    const int next = (h.game->round().map_id + 4) % maps::count();
    RoundStage::round(*h.game).map_id = next;
    h.game->phase_changed.emit();
    EXPECT_EQ(host.world->house()->map_id, next);
    // The new house takes the old one's place as first child instead of being appended after the
    // other nodes.
    EXPECT_EQ(host.world->child(0), host.world->house());
    // Deletion is only queued, so the old pointer can still be read here; after the next step it
    // cannot.
    EXPECT_TRUE(old->is_queued_for_deletion());
    const glm::vec2 spawn = host.world->house()->def->hider_spawn;
    EXPECT_LE(std::abs(host.world->me()->position.x - spawn.x), 4.0f);
    EXPECT_LE(std::abs(host.world->me()->position.z - spawn.y), 4.0f);
    peers.step(FRAME);
    EXPECT_EQ(host.world->house()->map_id, next);
}

TEST_F(WorldTest, TheTopDownViewShowsTheWholeMapFromAboveWithoutTheHud) {
    testpeers::Peer& h = start_host(0);
    Player host = open_world(h);
    for (int id = 0; id < maps::count(); ++id) {
        host.world->debug_topdown(id);
        const maps::Rect b = host.world->house()->bounds;
        // The view's camera is added last, so it is found as the last child.
        auto* top = dynamic_cast<tob::Camera3D*>(host.world->child(host.world->child_count() - 1));
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(host.world->house()->map_id, id);
        EXPECT_EQ(top->projection, tob::Projection::Orthographic);
        // The larger of the width and the depth scaled to a 16:9 picture decides, so the whole map
        // fits either way. For a width of 40 and a depth of 30, the depth counts as 53.3 and the
        // size becomes 32.
        EXPECT_FLOAT_EQ(top->ortho_size, std::max(b.width, b.depth * 16.0f / 9.0f) * 0.6f);
        EXPECT_EQ(top->position, glm::vec3(b.centre().x, 150.0f, b.centre().y));
        // The 3x3 part drops the camera's position and leaves its rotation. A camera looks along
        // its own -z, which must come out pointing straight down.
        const glm::vec3 looking = glm::mat3(top->global_transform()) * glm::vec3(0, 0, -1);
        EXPECT_NEAR(looking.y, -1.0f, 1e-5f);
        // The higher serial shows that this camera was made current after the player's own.
        EXPECT_GT(top->current_serial, host.world->cam()->camera()->current_serial);
        EXPECT_FALSE(dynamic_cast<HeadlessHud*>(host.world->hud())->is_visible_in_tree());
        peers.step(FRAME);
    }
}

TEST_F(WorldTest, OnTheHostBotsAreBodiesThatTheListingAndTargetingSee) {
    testpeers::Peer& h = start_host(1);
    RoundStage::times(*h.game).hide = 12.0;  // time for the bot to find a disguise
    Player host = open_world(h);
    for (int tries = 0; tries < 40 && h.game->round().role_of(1) != SEEKER; ++tries) {
        h.game->new_round_now();
        peers.step(FRAME);
    }
    ASSERT_EQ(h.game->round().role_of(1), SEEKER);
    ASSERT_EQ(host.world->bots()->bots().size(), 1u);
    ASSERT_TRUE(run_until([&] { return h.game->round().phase == SEEK; }));
    std::vector<PawnSnapshot> pawns = host.world->all_pawns(false);
    ASSERT_EQ(pawns.size(), 1u);
    const PawnSnapshot hider = pawns[0];
    EXPECT_EQ(hider.id, BOT_BASE);
    EXPECT_EQ(hider.role, HIDER);
    EXPECT_EQ(hider.form, host.world->bots()->find(BOT_BASE)->form);
    // An undisguised bot has form -1 and no prop radius, so 1 stands in; the host then ends up 2
    // away from it.
    const float r = hider.form >= 0 ? props::radius(hider.form) : 1.0f;
    // Same arrangement as for a human hider: the seeker on the +z side, the camera at yaw 0
    // looking at it.
    host.world->me()->teleport(hider.pos + glm::vec3(0.0f, 0.5f, r + 1.0f));
    host.world->cam()->yaw = 0.0f;
    host.world->house()->props.clear();  // only the bot is left to aim at
    peers.step(FRAME);
    ASSERT_TRUE(host.world->target());
    EXPECT_EQ(host.world->target()->kind, ActionTarget::Kind::Pawn);
    EXPECT_EQ(host.world->target()->id, BOT_BASE);
}

TEST_F(WorldTest, WaitingPlayersNeverStandOnEachOtherWhateverOrderTheyJoinIn) {
    // Does not use start_host, whose waiting phase of one second would be over before the last
    // player had joined.
    testpeers::Peer& h = peers.add("방장");
    RoundStage::times(*h.game).wait = 1000.0;
    ASSERT_EQ(h.net->host_game(), "");
    h.game->host_begin(0);
    std::vector<Player> players{open_world(h)};
    for (const char* name : {"가", "나", "다", "라", "마"}) {
        players.push_back(open_world(join(name)));
        // Lets the newcomer land and its position reach the others before the next one joins.
        peers.run(0.5);
    }
    std::vector<int> ids;
    for (const Player& p : players) ids.push_back(p.id());
    // Guards the test's own premise: if ids happened to rise in join order, slots dealt by id and
    // slots dealt by arrival would look alike.
    ASSERT_FALSE(std::is_sorted(ids.begin(), ids.end())) << "the joiners' ids must not rise in join order";
    ASSERT_EQ(h.game->round().phase, WAIT);
    for (size_t a = 0; a < players.size(); ++a)
        for (size_t b = a + 1; b < players.size(); ++b) {
            const glm::vec3 d = players[a].world->me()->position - players[b].world->me()->position;
            // Measured on the ground alone, so that a player still dropping onto the floor does
            // not count as further away. Six players give 15 pairs.
            EXPECT_GE(glm::length(glm::vec2(d.x, d.z)), 2.0f)
                << players[a].id() << " and " << players[b].id();
        }
}

// A waiting slot is a first view too: on every map, when the game opens and when the waiting phase
// moves to another map, the player faces where the level shows, as at a round's start.
TEST_F(WorldTest, AWaitingPlayerFacesWhereTheLevelShows) {
    testpeers::Peer& h = start_host(0);
    RoundStage::times(*h.game).wait = 1000.0;
    for (int m = 0; m < maps::count(); ++m) {
        h.game->choose_map(m);
        h.game->host_begin(0);
        Player host = open_world(h);
        peers.step(FRAME);
        // Covers both ways into a waiting view: the game opening on map m, and a move to the next
        // map, which is 0 after the last.
        for (int shown : {m, (m + 1) % maps::count()}) {
            if (shown != m) {
                RoundStage::round(*h.game).map_id = shown;
                h.game->phase_changed.emit();
                peers.step(FRAME);
            }
            ASSERT_EQ(host.world->house()->map_id, shown);
            const CameraRig& cam = *host.world->cam();
            const std::string name = host.world->house()->def->name;
            // The rig's own search is asked again from where the player stands, so the check is
            // that its answer was applied.
            EXPECT_FLOAT_EQ(cam.yaw, cam.open_heading(host.world->me()->position, 0.0f)) << name;
            EXPECT_GE(cam.arm_length(), 8.0f) << name;
        }
        // Frees this World before the next map's is opened, so that two Worlds of the same host
        // never run side by side.
        host.world->queue_free();
        peers.step(FRAME);
    }
}

// Players who join while the hiders hide start clear of everybody still standing where the round
// put them, and of each other, whatever their peer ids.
TEST_F(WorldTest, LateJoinersNeverStartOnSomebodyStillOnTheirSlot) {
    testpeers::Peer& h = start_host(0);
    RoundStage::times(*h.game).wait = 1000.0;
    // Hiding has to last through four more joins, each with its own settling time.
    RoundStage::times(*h.game).hide = 1000.0;
    std::vector<Player> players{open_world(h)};
    for (const char* name : {"가", "나", "다", "라"}) players.push_back(open_world(join(name)));
    h.game->new_round_now();
    ASSERT_TRUE(run_until([&] {
        for (const Player& p : players)
            if (p.game().round().phase != HIDE) return false;
        return true;
    }));
    for (const char* name : {"마", "바", "사", "아"}) {
        testpeers::Peer& c = join(name);
        ASSERT_EQ(c.game->round().phase, HIDE);
        players.push_back(open_world(c));
        peers.run(0.5);
    }
    for (size_t a = 0; a < players.size(); ++a) {
        // The role in the record and the role of the pawn have to agree for the late joiners as
        // well, who did not see the round start.
        EXPECT_EQ(players[a].game().round().role_of(players[a].id()), players[a].world->me()->role);
        for (size_t b = a + 1; b < players.size(); ++b) {
            const glm::vec3 d = players[a].world->me()->position - players[b].world->me()->position;
            EXPECT_GE(glm::length(glm::vec2(d.x, d.z)), 2.0f)
                << players[a].id() << " and " << players[b].id();
        }
    }
}

// With a full house of bots round the host's slot, the host's first view of every round and of the
// waiting phase looks past them: none stands on the ground under the camera's arm.
TEST_F(WorldTest, TheFirstViewLooksPastThePawnsAroundThePlayer) {
    // Fixed draws: in a crowded start every open heading can have a pawn under the arm, and then
    // the longest arm wins, so unseeded draws would make this pass or fail by chance.
    tob::global_rng().seed(2);
    testpeers::Peer& h = start_host(8);
    h.game->choose_map(0);
    // Short phases let four rounds pass quickly; the test looks only at the first view of each.
    RoundStage::times(*h.game).hide = 0.5;
    RoundStage::times(*h.game).seek = 0.5;
    RoundStage::times(*h.game).result = 0.5;
    h.game->host_begin(8);
    Player host = open_world(h);
    auto expect_clear_view = [&](const std::string& when) {
        const CameraRig& cam = *host.world->cam();
        // The ground direction from the player to the camera. At yaw 0 it is (0, 0, 1): the camera
        // stands on the +z side and looks toward -z.
        const glm::vec3 back{std::sin(cam.yaw), 0.0f, std::cos(cam.yaw)};
        const glm::vec3 me = host.world->me()->position;
        // The arm's length seen from above. An arm of 8 pitched by 60 degrees covers 4 on the
        // ground.
        const float reach = cam.arm_length() * std::cos(cam.pitch);
        for (const auto& [id, bot] : host.world->bots()->bots()) {
            const glm::vec3 d = bot->position - me;
            // How far the bot lies along the arm, with the line below giving its distance to the
            // side. At yaw 0, a bot offset by (1, 0, 3) is 3 along and 1 aside.
            const float along = d.x * back.x + d.z * back.z;
            const float aside = std::abs(d.x * back.z - d.z * back.x);
            // In the way means all three at once: on the camera's side, nearer than the camera,
            // and close enough to the arm's line. A bot in front of the player or beyond the
            // camera is allowed.
            EXPECT_FALSE(along > 0.0f && along < reach && aside < CameraRig::PAWN_REACH)
                << when << " bot " << id;
        }
    };
    peers.step(FRAME);
    expect_clear_view("waiting");
    for (int round = 1; round <= 4; ++round) {
        // Asks for the exact round number, so no round can be skipped or checked twice.
        ASSERT_TRUE(
            run_until([&] { return h.game->round().round_id == round && h.game->round().phase == HIDE; }));
        peers.step(FRAME);
        expect_clear_view("round " + std::to_string(round));
    }
}
