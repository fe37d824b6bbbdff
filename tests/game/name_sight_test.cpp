#include "game/world/name_sight.h"

#include <gtest/gtest.h>

#include "engine/physics/collision_body.h"
#include "engine/render/scene.h"
#include "game/collision_layers.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

TEST(NameSightFade, SolidToFortyUnitsAndGoneFromFiftyFive) {
    struct Case {
        float dist, alpha;
    };
    for (const Case c :
         {Case{0.0f, 1.0f}, Case{40.0f, 1.0f}, Case{47.5f, 0.5f}, Case{55.0f, 0.0f}, Case{90.0f, 0.0f}})
        EXPECT_NEAR(NameSight::distance_alpha(c.dist), c.alpha, 1e-5f) << c.dist;
}

// Whether the camera sees a name: the level must stand neither before the name nor before all of
// the pawn's body.
TEST(NameSightRays, TheLevelBeforeTheNameOrTheWholeBodyHidesIt) {
    tob::Tree tree;
    tob::CollisionWorld world;
    auto wall = [&](glm::vec3 centre, glm::vec3 size, uint32_t layer = LAYER_LEVEL) {
        auto* b = tree.root()->add<tob::StaticBody3D>(world, tob::CollisionShape::box(size), layer);
        b->position = centre;
        b->sync_transform();
    };
    const NameSight sight(world, {}, {});
    const glm::vec3 eye{0, 5, 20}, feet{0, 0, 0}, name{0, 6.3f, 0};
    EXPECT_TRUE(sight.sees(eye, feet, name));
    wall({0, 5, 10}, {20, 1, 1}, LAYER_PROPS);  // a prop's box is no wall
    EXPECT_TRUE(sight.sees(eye, feet, name));
    wall({0, 1.5f, 10}, {20, 3, 1});  // a low wall: the head and the name show above it
    EXPECT_TRUE(sight.sees(eye, feet, name));
    wall({0, 5.75f, 12}, {20, 2.5f, 1});  // a beam across the name and the head alone
    EXPECT_FALSE(sight.sees(eye, feet, name));
    // Further along, a name floating high over its pawn.
    const glm::vec3 far_feet{30, 0, 0}, far_name{30, 9, 0};
    EXPECT_TRUE(sight.sees(eye, far_feet, far_name));
    wall({15, 3.25f, 10}, {4, 6.5f, 1});  // the whole body behind a wall, the name above it
    EXPECT_FALSE(sight.sees(eye, far_feet, far_name));
}

// In a round: a bot's name shows in the open, not behind a wall, and fades far off.
TEST(NameSightWorld, ABotsNameHidesBehindAWallAndFadesFarOff) {
    testpeers::Peers peers;
    testpeers::Peer& h = peers.add("방장");
    RoundStage::times(*h.game).wait = 1000.0;
    ASSERT_EQ(h.net->host_game(), "");
    h.game->host_begin(1);
    auto* world = peers.tree.root()->add<World>(h.services());
    for (int i = 0; i < 3; ++i) peers.step(FRAME);
    ASSERT_EQ(world->bots()->bots().size(), 1u);
    Bot* bot = world->bots()->bots().begin()->second;
    world->cam()->yaw = 0.0f;
    world->cam()->snap();
    peers.step(FRAME);
    const glm::vec3 eye = world->cam()->camera()->global_position();
    auto label_at = [&](float ahead) {
        bot->set_global_position({eye.x, 0.0f, eye.z - ahead});
        peers.step(FRAME);
        return bot->visual->label;
    };
    tob::Label3D* l = label_at(12.0f);
    ASSERT_TRUE(l);
    ASSERT_FALSE(world->collision().ray(eye, eye + glm::vec3(0, 0, -30), LAYER_LEVEL))
        << "the start must look into the open";
    EXPECT_TRUE(l->visible);
    EXPECT_FLOAT_EQ(l->modulate.a, 1.0f);
    EXPECT_NEAR(label_at(47.5f)->modulate.a, 0.5f, 0.05f);

    // A wall beyond the player (so the camera's arm keeps its length), the bot behind it.
    EXPECT_TRUE(label_at(28.0f)->visible);
    auto* wall =
        world->add<tob::StaticBody3D>(world->collision(), tob::CollisionShape::box({40, 30, 1}), LAYER_LEVEL);
    wall->position = {eye.x, 10.0f, eye.z - 22.0f};
    wall->sync_transform();
    EXPECT_FALSE(label_at(28.0f)->visible);
    wall->queue_free();
    peers.step(FRAME);
    EXPECT_TRUE(label_at(28.0f)->visible);
}

}  // namespace
