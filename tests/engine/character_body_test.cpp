#include "engine/physics/character_body.h"

#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"

using namespace tob;

namespace {

constexpr uint32_t PROPS = 1, LEVEL = 2;
constexpr float DT = 1.0f / 60.0f;
constexpr float GRAVITY = 196.2f;

// A ground slab with its top at y = 0 and an avatar-sized capsule standing on its origin.
struct MoverTest : ::testing::Test {
    CollisionWorld world;
    Tree tree;
    CharacterBody3D* body = nullptr;

    MoverTest() {
        add_box({0, -1, 0}, {400, 2, 400}, PROPS);
        body = tree.root()->add<CharacterBody3D>(world, CollisionShape::capsule(0.9f, 5.0f, {0, 2.5f, 0}),
                                                 PROPS | LEVEL);
    }

    StaticBody3D* add_box(glm::vec3 centre, glm::vec3 size, uint32_t layer) {
        auto* b = tree.root()->add<StaticBody3D>(world, CollisionShape::box(size), layer);
        b->position = centre;
        b->sync_transform();
        return b;
    }

    // One physics tick of a walker: horizontal velocity set, gravity applied, then the move.
    void tick(glm::vec2 walk = glm::vec2(0.0f)) {
        body->velocity.x = walk.x;
        body->velocity.z = walk.y;
        body->velocity.y = std::max(body->velocity.y - GRAVITY * DT, -150.0f);
        body->move_and_slide(DT);
    }
    void settle() {
        for (int i = 0; i < 30; ++i) tick();
    }
};

}  // namespace

TEST_F(MoverTest, StandsOnTheGround) {
    body->position = {0, 3, 0};
    settle();
    EXPECT_TRUE(body->is_on_floor());
    EXPECT_NEAR(body->position.y, 0.0f, 0.05f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 1e-3f);
}

TEST_F(MoverTest, WalkingIntoAWallStopsAtItAndSlidesAlongIt) {
    add_box({0, 2, -10}, {40, 4, 1}, LEVEL);  // face at z = -9.5
    settle();
    // Straight at the wall: stops a radius short of its face.
    for (int i = 0; i < 60; ++i) tick({0, -16});
    EXPECT_NEAR(body->position.z, -9.5f + 0.9f, 0.05f);
    EXPECT_TRUE(body->is_on_wall());
    // Diagonally into it: the sideways part carries on at full rate.
    float x0 = body->position.x;
    for (int i = 0; i < 30; ++i) tick({16, -16});
    EXPECT_NEAR(body->position.x - x0, 8.0f, 0.2f);
    EXPECT_NEAR(body->position.z, -9.5f + 0.9f, 0.05f);
    EXPECT_TRUE(body->is_on_floor());
}

TEST_F(MoverTest, WalkingOffALedgeFallsLandsAndSnapsDownSteps) {
    add_box({0, 2, 0}, {10, 4, 10}, LEVEL);         // a platform 4 high, edge at x = 5
    add_box({10.5f, 3.5f, 0}, {11, 1, 10}, LEVEL);  // a ledge past it, 0.5 lower
    body->position = {0, 4.5f, 0};
    settle();
    ASSERT_NEAR(body->position.y, 4.0f, 0.05f);
    // Over the 0.5 step down: stays on the floor in every tick (snapped, not falling).
    bool always_on_floor = true;
    for (int i = 0; i < 30; ++i) {
        tick({16, 0});
        always_on_floor = always_on_floor && body->is_on_floor();
    }
    EXPECT_TRUE(always_on_floor);
    EXPECT_NEAR(body->position.y, 4.0f, 0.05f);
    // Off the far end (x = 16) onto the ground 4 below: falls, then lands.
    bool fell = false;
    for (int i = 0; i < 60; ++i) {
        tick({16, 0});
        fell = fell || !body->is_on_floor();
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(body->is_on_floor());
    EXPECT_NEAR(body->position.y, 0.0f, 0.05f);
}

TEST_F(MoverTest, AJumpRisesAboutFivePointTwo) {
    settle();
    body->velocity.y = 45.0f;
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        tick();
        top = std::max(top, body->position.y);
    }
    EXPECT_NEAR(top, 45.0f * 45.0f / (2 * GRAVITY), 0.4f);
    EXPECT_TRUE(body->is_on_floor());
}

TEST_F(MoverTest, FallingAtTerminalSpeedNeverPassesThroughTheSlabOrAThinWall) {
    body->position = {0, 300, 0};
    body->velocity.y = -150.0f;
    for (int i = 0; i < 240; ++i) {
        tick();
        ASSERT_GT(body->position.y, -0.1f) << "tick " << i;
    }
    EXPECT_TRUE(body->is_on_floor());
    // Sideways at 150 units a second into a 1-unit wall.
    add_box({20, 2, 0}, {1, 4, 40}, LEVEL);
    for (int i = 0; i < 30; ++i) tick({150, 0});
    EXPECT_LT(body->position.x, 19.5f);
}

TEST_F(MoverTest, ASlopeWithinTheFloorAngleIsFloorAndASteeperOneIsWall) {
    settle();
    // Ramps are thin boxes tilted about x; a body resting on the shallow one stays put.
    struct Case {
        float degrees;
        bool floor;
    } cases[] = {{30, true}, {65, false}};
    for (const Case& c : cases) {
        auto* ramp = tree.root()->add<StaticBody3D>(world, CollisionShape::box({10, 0.5f, 20}), LEVEL);
        ramp->position = {40, 3, 0};
        ramp->rotation.x = glm::radians(c.degrees);
        ramp->sync_transform();
        body->position = {40, 12, 0};
        body->velocity = glm::vec3(0.0f);
        bool touched_floor = false;
        for (int i = 0; i < 60; ++i) {
            tick();
            touched_floor = touched_floor || (body->is_on_floor() && body->position.y > 0.5f);
        }
        EXPECT_EQ(touched_floor, c.floor) << c.degrees;
        ramp->queue_free();
        tree.step(0.0);
    }
}

TEST_F(MoverTest, ADisabledBoxStopsBlockingAtTheEndOfTheFrame) {
    settle();
    auto* box = tree.root()->add<KinematicBody3D>(world, CollisionShape::box({3, 3, 3}, {0, 1.5f, 0}), PROPS);
    box->place({0, 0, -6}, 0.0f);
    for (int i = 0; i < 30; ++i) tick({0, -16});
    EXPECT_NEAR(body->position.z, -4.5f + 0.9f, 0.05f);
    box->set_shape_disabled(true);
    tick({0, -16});  // same frame: still blocked
    EXPECT_NEAR(body->position.z, -4.5f + 0.9f, 0.05f);
    tree.step(0.0);
    for (int i = 0; i < 30; ++i) tick({0, -16});
    EXPECT_LT(body->position.z, -10.0f);
}

TEST_F(MoverTest, AGrownShapeIsPushedOutOfWhatItNowOverlaps) {
    add_box({0, 2, -2}, {10, 4, 1}, LEVEL);  // face at z = -1.5
    settle();
    body->set_shape(CollisionShape::capsule(2.4f, 5.0f, {0, 2.5f, 0}));
    tick();
    EXPECT_GE(body->position.z, -1.5f + 2.4f - 0.05f);
}
