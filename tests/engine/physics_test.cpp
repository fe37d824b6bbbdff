/*
 * Places boxes and cylinders in a CollisionWorld through nodes of a Tree, then checks what rays,
 * sweeps and contact queries report about them. The tree owns the bodies while the world answers
 * the queries, so a position assigned to a body already in the tree is passed on with
 * sync_transform() before querying. Layer changes show at once, but shape changes to a body in a
 * tree wait for tree.step(). The last tests destroy world and tree in either order with a shape
 * change still pending.
 */
#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"

using namespace tob;

namespace {

// Layers are single bits, so PROPS | LEVEL selects both and a mask of 4 matches neither.
constexpr uint32_t PROPS = 1, LEVEL = 2;

// Members are destroyed in reverse order, so the tree and its bodies go before the world they are
// registered in.
struct PhysicsTest : ::testing::Test {
    CollisionWorld world;
    Tree tree;

    // The size is the full extent: a box of depth 2 centred at z = 5 has its near face at z = 4.
    // The tree owns the body, and the returned pointer is borrowed.
    StaticBody3D* add_box(glm::vec3 centre, glm::vec3 size, uint32_t layer) {
        auto* b = tree.root()->add<StaticBody3D>(world, CollisionShape::box(size), layer);
        b->position = centre;
        b->sync_transform();
        return b;
    }
};

TEST_F(PhysicsTest, RayHitsTheNearestBodyOnItsMaskOnly) {
    auto* prop = add_box({0, 1, 5}, {2, 2, 2}, PROPS);
    auto* wall = add_box({0, 1, 10}, {4, 2, 1}, LEVEL);
    const glm::vec3 from(0, 1, 0), to(0, 1, 20);

    auto both = world.ray(from, to, PROPS | LEVEL);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->body, prop);
    // The prop's near face is at 5 - 1 = 4, and 4 of the ray's 20 units give the fraction 0.2. The
    // normal points back towards the ray's start.
    EXPECT_NEAR(both->position.z, 4.0f, 1e-3);
    EXPECT_NEAR(both->normal.z, -1.0f, 1e-3);
    EXPECT_NEAR(both->fraction, 0.2f, 1e-3);

    auto level = world.ray(from, to, LEVEL);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->body, wall);
    // The prop stands in front but is not on the mask, so the ray goes on to the wall's near face
    // at 10 - 0.5.
    EXPECT_NEAR(level->position.z, 9.5f, 1e-3);

    EXPECT_FALSE(world.ray(from, to, 4));
    // The last argument leaves one body out, which exposes the wall although the prop's layer is
    // still in the mask.
    EXPECT_EQ(world.ray(from, to, PROPS | LEVEL, prop)->body, wall);
}

TEST_F(PhysicsTest, BodiesWithAnEmptyMaskAreStillHitByQueries) {
    // Scenery detects nothing itself; Bullet's default filter would hide it from every query.
    add_box({0, 0, 5}, {2, 2, 2}, LEVEL)->set_collision_mask(0);
    EXPECT_TRUE(world.ray({0, 0, 0}, {0, 0, 10}, LEVEL));
    EXPECT_TRUE(world.sweep_sphere({0, 0, 0}, {0, 0, 10}, 0.5f, LEVEL));
    // The probe spans z from 4 to 5 and so overlaps the body, which starts at z = 4.
    EXPECT_FALSE(world.contacts(CollisionShape::box({1, 1, 1}), {0, 0, 4.5f}, 0, LEVEL).empty());
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtOnce) {
    auto* b = add_box({0, 0, 5}, {2, 2, 2}, PROPS);
    ASSERT_TRUE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
    // No tree.step() follows: the very next query must already use the new layer.
    b->set_collision_layer(LEVEL);
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
    EXPECT_TRUE(world.ray({0, 0, 0}, {0, 0, 10}, LEVEL));
}

TEST_F(PhysicsTest, SphereSweepStopsARadiusShortOfTheWall) {
    // The wall covers x from -5 to 5. The later sweep at x = 7 with radius 1 reaches in to x = 6
    // and misses by 1.
    add_box({0, 1, 10}, {10, 4, 1}, LEVEL);
    auto hit = world.sweep_sphere({0, 1, 0}, {0, 1, 20}, 1.0f, LEVEL);
    ASSERT_TRUE(hit);
    // The wall face is at z = 9.5: the centre of a sphere of radius 1 stops at 8.5.
    EXPECT_NEAR(hit->fraction * 20.0f, 8.5f, 0.05f);
    // The position is the touching point on the wall's face, not the centre of the stopped sphere.
    EXPECT_NEAR(hit->position.z, 9.5f, 0.05f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2);
    // A sphere passing beside the wall by more than its radius touches nothing.
    EXPECT_FALSE(world.sweep_sphere({7, 1, 0}, {7, 1, 20}, 1.0f, LEVEL));
    EXPECT_FALSE(world.sweep_sphere({0, 1, 0}, {0, 1, 20}, 1.0f, PROPS));
}

TEST_F(PhysicsTest, ShapeSweepHonoursYawAndOffset) {
    add_box({0, 1, 10}, {20, 2, 1}, LEVEL);
    // A long thin box: turned a quarter it meets the wall with its long side, 4 nearer.
    const auto stick = CollisionShape::box({8, 1, 0.5f}, {0, 1, 0});
    // The stick's own offset lifts its centre to y = 1, so a sweep along y = 0 still meets the
    // wall at mid height.
    auto flat = world.sweep_shape(stick, {0, 0, 0}, {0, 0, 20}, 0.0f, LEVEL);
    auto turned = world.sweep_shape(stick, {0, 0, 0}, {0, 0, 20}, glm::radians(90.0f), LEVEL);
    ASSERT_TRUE(flat && turned);
    // Unturned, half the stick's depth of 0.5 leads: 9.5 - 0.25 = 9.25.
    EXPECT_NEAR(flat->fraction * 20.0f, 9.25f, 0.05f);
    // Turned by 90 degrees, half its length of 8 leads: 9.5 - 4 = 5.5.
    EXPECT_NEAR(turned->fraction * 20.0f, 5.5f, 0.05f);
    // Offset above the wall's top, it passes over.
    EXPECT_FALSE(
        world.sweep_shape(CollisionShape::box({1, 1, 1}, {0, 5, 0}), {0, 0, 0}, {0, 0, 20}, 0, LEVEL));
}

TEST_F(PhysicsTest, ContactsReportDepthAndTheWayOut) {
    auto* wall = add_box({0, 0, 10}, {10, 4, 1}, LEVEL);
    auto found = world.contacts(CollisionShape::cylinder(1.0f, 2.0f), {0, 0, 9.0f}, 0, LEVEL);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].body, wall);
    // The cylinder of radius 1 at z = 9 reaches z = 10, which is 0.5 past the near face at 9.5.
    // The normal is the direction that moves it out again, here towards -z.
    EXPECT_NEAR(found[0].depth, 0.5f, 0.05f);
    EXPECT_NEAR(found[0].normal.z, -1.0f, 1e-2);
    // From z = 7 the cylinder reaches only z = 8, short of the wall.
    EXPECT_TRUE(world.contacts(CollisionShape::cylinder(1.0f, 2.0f), {0, 0, 7.0f}, 0, LEVEL).empty());
    EXPECT_TRUE(world.contacts(CollisionShape::cylinder(1.0f, 2.0f), {0, 0, 9.0f}, 0, LEVEL, wall).empty());
}

TEST_F(PhysicsTest, CylinderBodiesAreRound) {
    auto* c = tree.root()->add<StaticBody3D>(world, CollisionShape::cylinder(2.0f, 4.0f), LEVEL);
    c->position = {0, 2, 0};
    c->sync_transform();
    // Inside a 4 x 4 box's corner but outside the round column.
    EXPECT_FALSE(world.ray({1.6f, 5, 1.6f}, {1.6f, -5, 1.6f}, LEVEL));
    // The point lies 1.2 * sqrt(2) = 1.70 from the axis, inside the radius of 2. The missed point
    // at 1.6 lies 2.26 away, though a 4 x 4 box would contain both.
    EXPECT_TRUE(world.ray({1.2f, 5, 1.2f}, {1.2f, -5, 1.2f}, LEVEL));
}

TEST_F(PhysicsTest, KinematicPlacementIsSeenByTheNextQuery) {
    auto* k = tree.root()->add<KinematicBody3D>(world, CollisionShape::box({2, 2, 2}), PROPS);
    // place() needs no sync_transform() or step afterwards, unlike assigning to position.
    k->place({0, 0, 5}, 0);
    EXPECT_NEAR(world.ray({0, 0, 0}, {0, 0, 20}, PROPS)->position.z, 4.0f, 1e-3);
    k->place({0, 0, 12}, glm::radians(45.0f));
    auto hit = world.ray({0, 0, 0}, {0, 0, 20}, PROPS);
    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the box points an edge at the ray, half a diagonal from its centre:
    // sqrt(2) instead of 1.
    EXPECT_NEAR(hit->position.z, 12.0f - std::sqrt(2.0f), 1e-3);
}

TEST_F(PhysicsTest, BodiesFollowTheirParentsTransform) {
    auto* holder = tree.root()->add<Node3D>();
    holder->position = {100, 0, 0};
    auto* b = holder->add<StaticBody3D>(world, CollisionShape::box({2, 2, 2}), LEVEL);
    // The position is relative to the holder, so the body ends up at x = 100 and a ray along x = 0
    // passes it by.
    b->position = {0, 0, 5};
    b->sync_transform();
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 20}, LEVEL));
    EXPECT_TRUE(world.ray({100, 0, 0}, {100, 0, 20}, LEVEL));
}

TEST_F(PhysicsTest, ShapeChangesWaitForTheEndOfTheFrame) {
    auto* b = add_box({0, 0, 5}, {2, 2, 2}, PROPS);
    struct Disabler : Node {
        CollisionBody3D* body;
        CollisionWorld* world;
        bool seen_during_tick = false;
        void physics_process(double) override {
            body->set_shape_disabled(true);
            // Queried right after the request and inside the same tick, the body must still be
            // there.
            seen_during_tick = world->ray({0, 0, 0}, {0, 0, 10}, PROPS).has_value();
        }
    };
    auto* d = tree.root()->add<Disabler>();
    // These pointers have no initial value and must be set before the step that runs
    // physics_process().
    d->body = b;
    d->world = &world;
    EXPECT_TRUE(world.has_pending() == false);
    tree.step(1.0 / 60);
    EXPECT_TRUE(d->seen_during_tick);
    EXPECT_TRUE(b->shape_disabled());
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
    EXPECT_FALSE(world.has_pending());
    // A body whose shape is disabled is not counted in the world, though its node stays in the
    // tree.
    EXPECT_EQ(world.body_count(), 0u);
}

TEST_F(PhysicsTest, ResizeAndReEnableApplyTogetherAtFrameEnd) {
    auto* b = add_box({0, 0, 5}, {2, 2, 2}, PROPS);
    b->set_shape_disabled(true);
    // This step carries out the disabling, so the resize below starts with the body absent from
    // queries.
    tree.step(1.0 / 60);
    ASSERT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));

    b->set_shape(CollisionShape::box({6, 2, 6}));
    b->set_shape_disabled(false);
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
    // Until the frame ends, shape() reports the shape in force, not the one waiting.
    EXPECT_EQ(b->shape().size, glm::vec3(2, 2, 2));
    tree.step(1.0 / 60);
    auto hit = world.ray({0, 0, 0}, {0, 0, 10}, PROPS);
    ASSERT_TRUE(hit);
    // Half of the new depth of 6 puts the near face at 5 - 3 = 2.
    EXPECT_NEAR(hit->position.z, 2.0f, 1e-3);
    // The wider shape is hit off the old footprint too.
    EXPECT_TRUE(world.ray({2.5f, 0, 0}, {2.5f, 0, 10}, PROPS));
}

TEST_F(PhysicsTest, BodiesOutsideATreeAreNotInTheWorld) {
    auto loose = std::make_unique<StaticBody3D>(world, CollisionShape::box({2, 2, 2}), PROPS);
    loose->position = {0, 0, 5};
    // Outside a tree a change holds at once and nothing waits for a frame.
    loose->set_shape(CollisionShape::box({4, 2, 2}));
    EXPECT_EQ(loose->shape().size.x, 4.0f);
    EXPECT_FALSE(world.has_pending());
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));

    // Entering the tree registers the body at the position it already has, with no
    // sync_transform() call.
    auto* b = static_cast<StaticBody3D*>(tree.root()->add_child(std::move(loose)));
    EXPECT_TRUE(b->in_world());
    EXPECT_TRUE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
}

TEST_F(PhysicsTest, FreedBodiesLeaveTheWorldAndPendingChangesDie) {
    auto* b = add_box({0, 0, 5}, {2, 2, 2}, PROPS);
    b->set_shape(CollisionShape::box({4, 4, 4}));
    b->queue_free();
    // The resize and the freeing fall due in the same step. From here on b dangles, so only the
    // world is checked.
    tree.step(1.0 / 60);
    EXPECT_EQ(world.body_count(), 0u);
    EXPECT_FALSE(world.has_pending());
    EXPECT_FALSE(world.ray({0, 0, 0}, {0, 0, 10}, PROPS));
}

TEST(Physics, AWorldThatGoesFirstDetachesItsBodies) {
    Tree tree;
    StaticBody3D* b = nullptr;
    {
        CollisionWorld world;
        b = tree.root()->add<StaticBody3D>(world, CollisionShape::box({2, 2, 2}), PROPS);
        b->set_shape(CollisionShape::box({3, 3, 3}));
        EXPECT_TRUE(world.has_pending());
    }
    // The world's destructor cleared this link while a shape change was still waiting.
    EXPECT_EQ(b->world(), nullptr);
    EXPECT_FALSE(b->in_world());
    // Setters, stepping and freeing must all work on a body that has no world left.
    b->set_shape_disabled(true);
    b->set_collision_layer(LEVEL);
    tree.step(1.0 / 60);
    b->queue_free();
    tree.step(1.0 / 60);
}

TEST(Physics, ATreeThatGoesFirstLeavesTheWorldUsable) {
    CollisionWorld world;
    {
        Tree tree;
        auto* b = tree.root()->add<StaticBody3D>(world, CollisionShape::box({2, 2, 2}), PROPS);
        b->set_shape(CollisionShape::box({3, 3, 3}));
    }
    EXPECT_EQ(world.body_count(), 0u);
    EXPECT_FALSE(world.has_pending());
    Tree next;
    auto* b = next.root()->add<StaticBody3D>(world, CollisionShape::box({2, 2, 2}), PROPS);
    b->position = {0, 0, 5};
    b->sync_transform();
    b->set_shape(CollisionShape::box({2, 2, 4}));
    // The pending change of the destroyed tree is gone, and the step of a new tree must still
    // apply new ones: half of depth 4 puts the face at z = 3.
    next.step(1.0 / 60);
    EXPECT_NEAR(world.ray({0, 0, 0}, {0, 0, 10}, PROPS)->position.z, 3.0f, 1e-3);
}

}  // namespace
