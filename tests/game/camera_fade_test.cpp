#include "game/world/camera_fade.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/render/scene.h"
#include "game/level/house.h"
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

float box_distance(const glm::vec3& p, const tob::Aabb& b) {
    return glm::length(glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f)));
}

struct CameraFadeTest : ::testing::Test {
    testpeers::Peers peers;
    World* world = nullptr;

    void SetUp() override {
        testpeers::Peer& h = peers.add("방장");
        RoundStage::times(*h.game).wait = 1000.0;
        ASSERT_EQ(h.net->host_game(), "");
        h.game->host_begin(1);
        world = peers.tree.root()->add<World>(h.services());
        steps(3);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) peers.step(FRAME);
    }
    glm::vec3 eye() const { return world->cam()->camera()->global_position(); }

    // A spot with its back a step from a long wall, and the heading that points the arm into it.
    std::optional<std::pair<glm::vec3, float>> backed_to_wall() {
        for (const Block& b : world->house()->blocks) {
            if (b.half.x < 6.0f || b.half.y > 1.0f || b.top < 6.0f) continue;
            for (float side : {1.0f, -1.0f}) {
                const glm::vec3 spot{b.centre.x, 0.5f, b.centre.y + side * (b.half.y + 1.6f)};
                if (world->house()->room_at(spot) < 1.2f) continue;
                const float yaw = side > 0 ? glm::pi<float>() : 0.0f;
                world->me()->teleport(spot);
                world->cam()->yaw = yaw;
                steps(20);
                if (world->cam()->arm_length() < 1.0f) return std::make_pair(spot, yaw);
            }
        }
        return std::nullopt;
    }
};

}  // namespace

TEST(CameraFadeCurve, OwnModelFadesInsideThreeUnitsAndIsGoneInsideOneAndAHalf) {
    struct Case {
        float dist, own, other;
    };
    for (const Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 1.0f / 3.0f}, Case{1.5f, 1.0f, 0.0f},
                         Case{2.25f, 0.5f, 0.0f}, Case{3.0f, 0.0f, 0.0f}, Case{10.0f, 0.0f, 0.0f}}) {
        EXPECT_NEAR(CameraFade::own_fade(c.dist), c.own, 1e-5f) << c.dist;
        EXPECT_NEAR(CameraFade::other_fade(c.dist), c.other, 1e-5f) << c.dist;
    }
}

TEST_F(CameraFadeTest, BackedAgainstAWallThePlayersOwnModelFadesAndComesBackInTheOpen) {
    for (int form : {-1, 0}) {
        world->me()->set_form(form);
        const auto spot = backed_to_wall();
        ASSERT_TRUE(spot) << "no wall to back into on " << world->house()->def->name;
        const auto box = tob::drawn_bounds(*world->me()->visual);
        ASSERT_TRUE(box);
        EXPECT_LT(box_distance(eye(), *box), CameraFade::OWN_GONE) << "form " << form;
        EXPECT_FLOAT_EQ(world->me()->visual->fade, 1.0f) << "form " << form;

        // Turned round, the arm reaches out into the room again and the model is solid.
        world->cam()->yaw = spot->second + glm::pi<float>();
        steps(20);
        EXPECT_GT(world->cam()->arm_length(), 6.0f);
        EXPECT_FLOAT_EQ(world->me()->visual->fade, 0.0f) << "form " << form;
    }
}

// A prop or a pawn that stands between the camera and the player's upper body is drawn faded, so
// the player is seen through it; moved aside, it is solid again.
TEST_F(CameraFadeTest, WhatStandsBetweenTheCameraAndThePlayerIsFaded) {
    ASSERT_GE(world->house()->props.size(), 1u);
    PropRecord& p = world->house()->props[0];
    steps(1);
    const glm::vec3 chest = world->me()->global_position() + glm::vec3(0.0f, 3.0f, 0.0f);
    const glm::vec3 between = (eye() + chest) * 0.5f;
    auto put = [&](glm::vec3 at) {
        p.node->set_global_position({at.x, 0.0f, at.z});
        p.pos = {at.x, 0.0f, at.z};
        // Tall enough to reach the line, whatever the prop.
        p.node->scale = glm::vec3(1.0f, 20.0f, 1.0f);
        steps(1);
    };
    put(between);
    const auto box = tob::drawn_bounds(*p.node);
    ASSERT_TRUE(box);
    EXPECT_GT(box_distance(eye(), *box), CameraFade::OTHER_CLEAR) << "apart from the camera";
    EXPECT_FLOAT_EQ(p.node->fade, CameraFade::IN_THE_WAY);
    put(between + glm::vec3(30.0f, 0.0f, 30.0f));
    EXPECT_EQ(p.node->fade, 0.0f);

    // A pawn a few steps before the player, where the line runs at its height.
    const glm::vec3 near_player = eye() + (chest - eye()) * 0.8f;
    Bot* bot = world->bots()->bots().begin()->second;
    bot->set_global_position({near_player.x, 0.0f, near_player.z});
    steps(1);
    EXPECT_GE(bot->visual->fade, CameraFade::IN_THE_WAY);
}

TEST_F(CameraFadeTest, APropOrABotHoldingTheCameraIsFadedAndTheRestStaySolid) {
    ASSERT_GE(world->house()->props.size(), 2u);
    PropRecord& held = world->house()->props[0];
    steps(1);
    // The prop's model moved over the camera; its record follows, as a moved prop's would.
    const glm::vec3 at = eye();
    held.node->set_global_position(at - glm::vec3(0.0f, 0.5f, 0.0f));
    held.pos = glm::vec3(at.x, 0.0f, at.z);
    steps(1);
    EXPECT_GT(held.node->fade, 0.9f);
    for (size_t i = 1; i < world->house()->props.size(); ++i) {
        const PropRecord& p = world->house()->props[i];
        const auto box = tob::drawn_bounds(*p.node);
        if (box && box_distance(eye(), *box) > CameraFade::OTHER_CLEAR) {
            EXPECT_TRUE(p.node->fade == 0.0f || p.node->fade == CameraFade::IN_THE_WAY) << p.node->fade;
        }
    }
    // Moved away again, it is solid.
    held.node->set_global_position(at + glm::vec3(40.0f, 0.0f, 0.0f));
    held.pos = glm::vec3(at.x + 40.0f, 0.0f, at.z);
    steps(1);
    EXPECT_EQ(held.node->fade, 0.0f);

    ASSERT_EQ(world->bots()->bots().size(), 1u);
    Bot* bot = world->bots()->bots().begin()->second;
    ASSERT_TRUE(bot->visual);
    bot->set_global_position(eye() + glm::vec3(40.0f, -eye().y, 0.0f));
    steps(1);
    EXPECT_EQ(bot->visual->fade, 0.0f);
    bot->set_global_position(eye() - glm::vec3(0.0f, 2.0f, 0.0f));
    steps(1);
    EXPECT_GT(bot->visual->fade, 0.5f);
}
