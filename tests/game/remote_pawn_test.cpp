/*
 * Drives a pawn that stands for another player, feeding it network states by hand and stepping the
 * tree of peers one frame at a time. apply_state sets the target, the visibility and the disguise,
 * while easing, and the removal of a dropped disguise's body, happen in the following step. The
 * tests therefore check values both before and after a step.
 */
#include "game/pawns/remote_pawn.h"

#include <gtest/gtest.h>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "game/angles.h"
#include "game/collision_layers.h"
#include "game/pawns/pawn_visual.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int FRIEND = 5;

struct RemotePawnTest : ::testing::Test {
    testpeers::Peers peers;
    testpeers::Peer& host = peers.host();
    tob::CollisionWorld world;
    RemotePawn* pawn = nullptr;

    RemotePawnTest() {
        // The participant is entered into the host's round before the pawn is made. It starts as
        // HIDER, which the role test changes later.
        RoundStage::round(*host.game).participants[FRIEND] = Participant{"친구", 2, false, HIDER, 0};
        pawn = peers.tree.root()->add<RemotePawn>(*host.game, *host.net, &world, FRIEND);
    }
    bool blocked_at(glm::vec3 p) {
        // A level ray 20 units long through p at height 2.5, against the prop layer only, so it
        // finds only forms taller than that.
        return world.ray(p + glm::vec3(-10, 2.5f, 0), p + glm::vec3(10, 2.5f, 0), LAYER_PROPS).has_value();
    }
};

}  // namespace

TEST_F(RemotePawnTest, HiddenUntilTheFirstStateWhichPlacesItExactly) {
    EXPECT_FALSE(pawn->visible);
    peers.step(FRAME);
    pawn->apply_state({100, 0, -40}, 0.5f, 1, -1);
    EXPECT_TRUE(pawn->visible);
    EXPECT_EQ(pawn->position, glm::vec3(100, 0, -40));
}

TEST_F(RemotePawnTest, FarMovesJumpAndNearOnesEase) {
    pawn->apply_state({0, 0, 0}, 0, 0, -1);
    // 30 units in one state is far enough to jump at once, while the 20 units that follow only set
    // a target and leave the position alone until the next step.
    pawn->apply_state({30, 0, 0}, 0, 0, -1);
    EXPECT_EQ(pawn->position, glm::vec3(30, 0, 0));
    pawn->apply_state({50, 0, 0}, 0, 0, -1);
    EXPECT_EQ(pawn->position, glm::vec3(30, 0, 0));
    peers.step(FRAME);
    EXPECT_NEAR(pawn->position.x, 30.0f + 20.0f * ease_factor(14.0f, FRAME), 1e-3f);
}

TEST_F(RemotePawnTest, OnlyMovesBeyondAQuarterUnitCountAsMoving) {
    pawn->apply_state({0.2f, 0, 0}, 0, 0, -1);  // within 0.25 of the origin: not a move
    EXPECT_EQ(pawn->last_move_t, -100.0);
    peers.step(1.0);
    // This is 0.3 away from the previous state, just over the limit of 0.25.
    pawn->apply_state({0.2f, 0, 0.3f}, 2.0f, 0, -1);
    double moved_at = host.net->server_time();
    EXPECT_EQ(pawn->last_move_t, moved_at);
    // Letting time pass makes a wrongly refreshed stamp differ from moved_at.
    peers.step(1.0);
    pawn->apply_state({0.2f, 0, 0.5f}, -1.0f, 0, -1);  // 0.2 further and a turn on the spot
    EXPECT_EQ(pawn->last_move_t, moved_at);
}

TEST_F(RemotePawnTest, FacingEasesTheShortWayAcrossPi) {
    pawn->apply_state({0, 0, 0}, 3.0f, 0, -1);
    // Two seconds of frames let the easing settle before the turn under test.
    for (int i = 0; i < 120; ++i) peers.step(FRAME);
    ASSERT_NEAR(pawn->visual->yaw(), 3.0f, 1e-3f);
    pawn->apply_state({0, 0, 0}, -3.0f, 0, -1);
    peers.step(FRAME);
    // From 3.0 to -3.0 the short way is 2 pi - 6, about 0.28, against 6 the other way.
    EXPECT_GT(pawn->visual->yaw(), 3.0f);  // up through pi, not down through 0
    for (int i = 0; i < 120; ++i) peers.step(FRAME);
    // The yaw may have settled a full turn away from -3, so the difference is wrapped before it is
    // compared.
    EXPECT_NEAR(wrap_angle(pawn->visual->yaw() - -3.0f), 0.0f, 1e-3f);
}

TEST_F(RemotePawnTest, ADisguiseIsSolidUntilTheEndOfTheFrameItIsDropped) {
    const glm::vec3 at{20, 0, 20};
    pawn->apply_state(at, 0, 0, 6);  // 5 x 5 x 5
    peers.step(FRAME);
    ASSERT_TRUE(pawn->body()->in_world());
    // The footprint shrinks to 0.85 of the form, 5 x 0.85 = 4.25, while the height stays whole.
    // The ray at 5.5 below must pass over it.
    EXPECT_EQ(pawn->body()->shape().size, glm::vec3(4.25f, 5, 4.25f));
    EXPECT_TRUE(blocked_at(at));
    EXPECT_FALSE(world.ray(at + glm::vec3(-10, 5.5f, 0), at + glm::vec3(10, 5.5f, 0), LAYER_PROPS));
    pawn->apply_state(at, 0, 0, -1);
    EXPECT_TRUE(blocked_at(at));  // still there until the frame ends
    peers.step(FRAME);
    EXPECT_FALSE(blocked_at(at));
}

TEST_F(RemotePawnTest, TheSameFormIsNotRebuilt) {
    pawn->apply_state({0, 0, 0}, 0, 0, 7);
    auto* model = pawn->visual->prop;
    ASSERT_NE(model, nullptr);
    pawn->apply_state({1, 0, 0}, 0, 0, 7);
    EXPECT_EQ(pawn->visual->prop, model);
}

TEST_F(RemotePawnTest, VisualFollowsTheParticipantsRole) {
    peers.step(FRAME);
    EXPECT_EQ(pawn->visual->role, HIDER);
    // No new state is sent: the step alone has to pick up the role from the round.
    RoundStage::round(*host.game).participants[FRIEND].role = SEEKER;
    peers.step(FRAME);
    EXPECT_EQ(pawn->visual->role, SEEKER);
}
