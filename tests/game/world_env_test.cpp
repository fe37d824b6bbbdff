/*
 * Checks the sky presets, the extras of the space sky, the particle bursts and the top-down map
 * camera. The fixture adds a WorldEnv to a bare tree and calls `setup`, after which tests switch
 * presets with `apply_sky` and compare copies of the resulting look. Nodes that are dropped leave
 * the tree when it is stepped, so the tests step it before they count children. Bursts age with
 * the same steps, which lets the tests follow them until they free themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tree.h"
#include "engine/render/scene.h"
#include "game/world/world_env.h"

using namespace game;

namespace {

// A copy of the values and not a view of them, so a look taken earlier stays as it was when the
// next preset is applied. The clear colour is not part of it; the space test checks that by
// itself.
struct Look {
    tob::Background background;
    glm::vec3 top, horizon, ground_horizon, ground_bottom, ambient;
    float ambient_energy;
    glm::vec3 sun_color, sun_rotation;
    float sun_energy;
};

Look look_of(const WorldEnv& w) {
    const auto& e = *w.environment();
    const auto& s = *w.sun();
    // Filled by position, so the order must follow the fields of Look. Two colours swapped here
    // would still compile.
    return {e.background,
            e.sky.top_color,
            e.sky.horizon_color,
            e.sky.ground_horizon_color,
            e.sky.ground_bottom_color,
            e.ambient_color,
            e.ambient_energy,
            s.color,
            s.rotation,
            s.energy};
}

// Compares field by field so that a failure names the value that differs, with `what` telling the
// preset.
void expect_same(const Look& a, const Look& b, const std::string& what) {
    EXPECT_EQ(a.background, b.background) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.horizon, b.horizon) << what;
    EXPECT_EQ(a.ground_horizon, b.ground_horizon) << what;
    EXPECT_EQ(a.ground_bottom, b.ground_bottom) << what;
    EXPECT_EQ(a.ambient, b.ambient) << what;
    EXPECT_EQ(a.ambient_energy, b.ambient_energy) << what;
    EXPECT_EQ(a.sun_color, b.sun_color) << what;
    EXPECT_EQ(a.sun_rotation, b.sun_rotation) << what;
    EXPECT_EQ(a.sun_energy, b.sun_energy) << what;
}

struct Placed {
    glm::vec3 position;
    glm::vec3 scale;
    // Compared by address, so two equal lists also share their meshes rather than having meshes of
    // the same shape.
    const void* mesh;
    bool operator==(const Placed&) const = default;
};

// Needs the space sky to be on, since the extras are null under the other presets. Children that
// are not meshes are skipped, and the order of the rest is kept.
std::vector<Placed> extras_of(const WorldEnv& w) {
    std::vector<Placed> out;
    for (const auto& c : w.space_extras()->children()) {
        auto* mi = dynamic_cast<tob::MeshInstance3D*>(c.get());
        if (mi) out.push_back({mi->position, mi->scale, mi->mesh.get()});
    }
    return out;
}

class WorldEnvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env = tree.root()->add<WorldEnv>();
        env->setup();
    }
    tob::Tree tree;
    WorldEnv* env = nullptr;
};

TEST_F(WorldEnvTest, SetupLightsTheWorldWithTheDayLookAndAShadowedSun) {
    EXPECT_EQ(env->environment()->sky.ground_bottom_color, glm::vec3(0.35f, 0.5f, 0.35f));
    EXPECT_TRUE(env->sun()->shadow_enabled);
    EXPECT_EQ(env->sun()->shadow_cascades, 2);
    EXPECT_EQ(env->sun()->shadow_max_distance, 90.0f);
    // Taken before any preset is named, which shows that `setup` by itself already gives the day
    // look.
    const Look start = look_of(*env);
    env->apply_sky("day");
    expect_same(look_of(*env), start, "day");
    // The sun at pitch -60 shines down and away from the viewer.
    EXPECT_LT(env->sun()->direction().y, -0.8f);
}

TEST_F(WorldEnvTest, MissingOrUnknownNamesGiveTheDayLook) {
    env->apply_sky("day");
    const Look day = look_of(*env);
    // Empty, unknown, wrong case and a trailing blank: names have to match exactly.
    for (const char* name : {"", "mars", "Day", "space "}) {
        // Another look is put on first, so that a call which left the sky alone would be noticed.
        env->apply_sky("sunset");
        env->apply_sky(name);
        expect_same(look_of(*env), day, name);
        // The name reported is that of the preset in use, not the one asked for.
        EXPECT_EQ(env->sky_name(), "day");
        EXPECT_EQ(env->space_extras(), nullptr);
    }
}

TEST_F(WorldEnvTest, EveryPresetHasItsOwnLookAndKeepsTheGroundBottom) {
    const char* names[] = {"day", "beach", "sunset", "snow", "space"};
    std::vector<Look> looks;
    for (const char* n : names) {
        env->apply_sky(n);
        looks.push_back(look_of(*env));
        EXPECT_EQ(looks.back().ground_bottom, glm::vec3(0.35f, 0.5f, 0.35f)) << n;
        // Sky and ground share the colour where they meet.
        EXPECT_EQ(looks.back().horizon, looks.back().ground_horizon) << n;
    }
    // Each pair is compared once, 10 for the five presets, and has to differ in at least one of
    // the three values.
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_TRUE(looks[i].top != looks[j].top || looks[i].ambient != looks[j].ambient ||
                        looks[i].sun_energy != looks[j].sun_energy)
                << names[i] << " vs " << names[j];
    env->apply_sky("sunset");
    EXPECT_NEAR(env->sun()->rotation.x, glm::radians(-22.0f), 1e-6f);
    EXPECT_NEAR(env->sun()->rotation.y, glm::radians(60.0f), 1e-6f);
}

TEST_F(WorldEnvTest, SpaceBuildsTheSameStarsAndPatchesEveryTime) {
    env->apply_sky("space");
    EXPECT_EQ(env->environment()->background, tob::Background::Color);
    EXPECT_EQ(env->environment()->background_color, glm::vec3(0.01f, 0.01f, 0.04f));
    const auto first = extras_of(*env);
    // 500 stars, then one body, then five patches on it. The checks below go by these positions in
    // the list, so the order of building matters.
    ASSERT_EQ(first.size(), 500u + 1u + 5u);
    for (size_t i = 0; i < 500; ++i) {
        // The stars lie on the upper half of a sphere of radius 380; none is placed below the
        // horizon.
        EXPECT_NEAR(glm::length(first[i].position), 380.0f, 1e-2f);
        EXPECT_GE(first[i].position.y, 0.0f);
        EXPECT_GE(first[i].scale.x, 0.5f);
        EXPECT_LT(first[i].scale.x, 1.6f);
        EXPECT_EQ(first[i].mesh, first[0].mesh);  // one mesh: drawn as instances
    }
    EXPECT_EQ(first[500].position, glm::vec3(160, 70, -300));
    // Each patch sits 58 from the centre of the body at index 500.
    for (size_t k = 501; k < first.size(); ++k)
        EXPECT_NEAR(glm::length(first[k].position - glm::vec3(160, 70, -300)), 58.0f, 1e-3f);

    // Asking for space while it is already on must not change or double the extras.
    env->apply_sky("space");
    tree.step(0.016);
    EXPECT_EQ(extras_of(*env), first);
    // Leaving and coming back within one frame: the step then clears what was dropped, and the
    // rebuilt stars must match the first ones exactly, so their places cannot come from a
    // generator that runs on.
    env->apply_sky("day");
    env->apply_sky("space");
    tree.step(0.016);
    EXPECT_EQ(extras_of(*env), first);
    size_t space_nodes = 0;
    for (const auto& c : env->children()) space_nodes += c->name == "space";
    EXPECT_EQ(space_nodes, 1u);
}

TEST_F(WorldEnvTest, LeavingSpaceRemovesTheExtrasAndRestoresTheSky) {
    env->apply_sky("space");
    env->apply_sky("snow");
    // The pointer is cleared at once, while the node itself is looked for only after a step.
    EXPECT_EQ(env->space_extras(), nullptr);
    EXPECT_EQ(env->environment()->background, tob::Background::Sky);
    tree.step(0.016);
    for (const auto& c : env->children()) EXPECT_NE(c->name, "space");
}

// `bursts` is the number of nodes one call makes and `amount` the particles of each of them, so
// confetti throws 2 times 80.
struct BurstCase {
    const char* name;
    int bursts;
    int amount;
    double lifetime;
};

class WorldEnvBurst : public WorldEnvTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(WorldEnvBurst, BurstsStartAtOnceAndFreeThemselvesAfterTheirLifetime) {
    const BurstCase& c = GetParam();
    auto* fx = tree.root()->add<tob::Node>();
    env->fx = fx;
    const glm::vec3 at(3, 4, 5);
    // Compared as a string; two `const char*` would be compared by address.
    if (c.name == std::string("poof"))
        env->poof(at, {1, 0.9f, 0.3f});
    else if (c.name == std::string("sparkle"))
        env->sparkle(at);
    else
        env->confetti(at);
    ASSERT_EQ(fx->child_count(), static_cast<size_t>(c.bursts));
    auto* b = dynamic_cast<tob::ParticleBurst3D*>(fx->child(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->amount, c.amount);
    EXPECT_TRUE(b->emitting());
    // Explosiveness 0.9: every particle is out within the first tenth of the lifetime.
    tree.step(c.lifetime * 0.1 + 0.01);
    EXPECT_EQ(b->live_positions().size(), static_cast<size_t>(c.amount));
    // The nodes stay for half a second past the lifetime. For the poof, 0.7 long, this gives 22
    // frames: 0.08 s from the first step and 20 steps of 0.05 make 1.08, still short of 1.2, and
    // the four steps after that reach 1.28.
    const int frames = static_cast<int>((c.lifetime * 0.9 + 0.5) / 0.05);
    for (int i = 0; i < frames - 2; ++i) tree.step(0.05);
    EXPECT_EQ(fx->child_count(), static_cast<size_t>(c.bursts));
    for (int i = 0; i < 4; ++i) tree.step(0.05);
    EXPECT_EQ(fx->child_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bursts, WorldEnvBurst,
                         ::testing::Values(BurstCase{"poof", 1, 30, 0.7}, BurstCase{"sparkle", 1, 24, 1.6},
                                           BurstCase{"confetti", 2, 80, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A peer that floods catches or hints gets no more bursts than the ceiling: a burst of 14,000 hints
// once made that many sparkles per hider, and a joiner grew past a gigabyte.
TEST_F(WorldEnvTest, BurstsPastTheCeilingPerSecondAreNotMade) {
    auto* fx = tree.root()->add<tob::Node>();
    env->fx = fx;
    const auto ceiling = static_cast<size_t>(WorldEnv::BURSTS_PER_SECOND);
    size_t made = 0;
    // No time passes between these calls, so one second's allowance is all there is; a refused
    // burst returns null.
    for (int i = 0; i < 10'000; ++i) made += env->sparkle({0, 0, 0}) != nullptr;
    EXPECT_EQ(made, ceiling);
    EXPECT_EQ(fx->child_count(), ceiling);
    for (int second = 0; second < 3; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            tree.step(1.0 / 60);
            // 6000 asked for in each second, far more than the allowance, so `made` grows as fast
            // as the ceiling lets it.
            for (int i = 0; i < 100; ++i) made += env->poof({0, 0, 0}, {1, 1, 1}) != nullptr;
        }
        // Each lives two seconds at most, so no more than three seconds' worth are ever alive.
        EXPECT_LE(fx->child_count(), 3 * ceiling) << "second " << second;
    }
    // The first flood and three seconds of stepping make four seconds' worth. The margin of 2 is
    // for rounding as the allowance refills.
    EXPECT_NEAR(static_cast<double>(made), 4.0 * WorldEnv::BURSTS_PER_SECOND, 2.0);
}

TEST_F(WorldEnvTest, SparklesRiseAndPoofsFall) {
    auto* up = env->sparkle({0, 0, 0});
    auto* down = env->poof({0, 0, 0}, {1, 1, 1});
    EXPECT_GT(up->gravity.y, 0.0f);
    EXPECT_LT(down->gravity.y, 0.0f);
    EXPECT_EQ(up->parent(), env);  // without fx, bursts stay under the environment
}

TEST(TopdownCamera, LooksStraightDownAtTheMapCentreAndFitsItsWiderSide) {
    struct Case {
        maps::Rect bounds;
        float extent;
    };
    for (const Case& c : {Case{{-50, -30, 100, 60}, 64.0f}, Case{{0, 0, 120, 40}, 72.0f}}) {
        const auto cam = make_topdown_camera(c.bounds);
        EXPECT_EQ(cam->projection, tob::Projection::Orthographic);
        EXPECT_FLOAT_EQ(cam->ortho_size, c.extent);
        // The camera hangs 150 up, so 400 reaches well past the ground.
        EXPECT_EQ(cam->far_plane, 400.0f);
        const glm::vec2 mid = c.bounds.centre();
        EXPECT_NEAR(glm::distance(cam->global_position(), glm::vec3(mid.x, 150, mid.y)), 0.0f, 1e-4f);
        // With 0 as the fourth component the camera's place drops out and only its turn is
        // applied.
        const glm::vec3 forward = glm::vec3(cam->global_transform() * glm::vec4(0, 0, -1, 0));
        EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
        // North (-z) is up on the screen.
        const glm::vec3 up = glm::vec3(cam->global_transform() * glm::vec4(0, 1, 0, 0));
        EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    }
}

}  // namespace
