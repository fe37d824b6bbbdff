/*
 * Steps a particle burst through short fixed times and compares the live particles with motion
 * worked out by hand. Each test builds its own tree, takes a burst from the shared helper, which
 * places it at (1, 2, 3) with gravity and spread off, and steps the tree before reading it.
 */
#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/render/particles.h"

using namespace tob;

namespace {

ParticleBurst3D* burst(Tree& t, float explosiveness) {
    auto* b = t.root()->add<ParticleBurst3D>();
    b->position = {1, 2, 3};
    b->amount = 20;
    b->lifetime = 1.0;
    b->explosiveness = explosiveness;
    b->spread_deg = 0.0f;
    b->initial_velocity_min = b->initial_velocity_max = 5.0f;
    b->gravity = {0, 0, 0};
    b->restart();
    return b;
}

TEST(ParticleBurst, ExplosiveBurstEmitsAllAtOnceAlongItsDirection) {
    Tree t;
    auto* b = burst(t, 1.0f);
    t.step(0.1);
    auto pos = b->live_positions();
    ASSERT_EQ(pos.size(), 20u);
    for (auto p : pos) {
        // Speed 5 for 0.1 s adds 0.5 to the starting height of 2.
        EXPECT_NEAR(p.y, 2.5f, 1e-4f);
        EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    }
}

TEST(ParticleBurst, SpreadEmissionsStaggerAndAllDieAfterTheirLifetime) {
    Tree t;
    auto* b = burst(t, 0.5f);
    t.step(0.05);
    const size_t early = b->live_positions().size();
    EXPECT_GT(early, 0u);
    EXPECT_LT(early, 20u);
    for (int i = 0; i < 20; ++i) t.step(0.05);
    // These 21 steps make 1.05 s, longer than one lifetime, yet particles emitted late keep the
    // burst going; after 33 steps, 1.65 s, it has ended.
    EXPECT_TRUE(b->emitting());
    for (int i = 0; i < 12; ++i) t.step(0.05);
    EXPECT_FALSE(b->emitting());
    EXPECT_TRUE(b->live_positions().empty());
}

TEST(ParticleBurst, GravityBendsTheFlightAndSpreadStaysInTheCone) {
    Tree t;
    auto* b = burst(t, 1.0f);
    b->gravity = {0, -10, 0};
    b->spread_deg = 30.0f;
    // The helper restarted the burst before the cone was widened, so it starts over with the new
    // settings.
    b->restart();
    for (int i = 0; i < 10; ++i) t.step(0.05);  // 0.5 s: up 2.5 minus 1.25 at most
    for (const auto& p : b->particles()) {
        const glm::vec3 d = p.position - glm::vec3(1, 2, 3);
        EXPECT_LT(d.y, 2.5f - 1.2f);
        EXPECT_LE(glm::length(glm::vec2(d.x, d.z)), 2.5f * 0.5f + 1e-3f);
        EXPECT_LT(p.velocity.y, 5.0f - 4.9f);
    }
}

}  // namespace
