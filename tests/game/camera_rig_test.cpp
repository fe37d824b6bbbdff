#include "game/pawns/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/tree.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "engine/render/scene.h"
#include "game/angles.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "house_fixture.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Where the rig's arm points from the pivot at heading `yaw`.
glm::vec3 arm_direction(const CameraRig& rig, float yaw) {
    return {std::cos(rig.pitch) * std::sin(yaw), -std::sin(rig.pitch), std::cos(rig.pitch) * std::cos(yaw)};
}

struct RigTest : ::testing::Test {
    // Before the tree: a rig still dragging when the tree goes releases the pointer into it.
    std::vector<bool> captures;
    tob::CollisionWorld world;
    tob::Tree tree;
    tob::Node3D* player = tree.root()->add<tob::Node3D>();
    CameraRig* rig = nullptr;

    void make_rig() {
        auto r = std::make_unique<CameraRig>(&world);
        r->target = player;
        r->set_pointer_captured = [this](bool on) { captures.push_back(on); };
        rig = r.get();
        tree.root()->add_child(std::move(r));
    }

    tob::InputEvent mouse(tob::InputEvent::Type t, tob::PointerButton b = tob::PointerButton::None) {
        tob::InputEvent e;
        e.type = t;
        e.button = b;
        return e;
    }
    void wheel(float y) {
        tob::InputEvent e;
        e.type = tob::InputEvent::Type::Wheel;
        e.wheel = {0, y};
        rig->handle_event(e);
    }
    void add_box(glm::vec3 centre, glm::vec3 size, uint32_t layer) {
        auto* b = tree.root()->add<tob::StaticBody3D>(world, tob::CollisionShape::box(size), layer);
        b->position = centre;
        b->sync_transform();
    }
};

}  // namespace

TEST_F(RigTest, WheelStepsStopAtTheLimits) {
    make_rig();
    for (int i = 0; i < 10; ++i) wheel(1);
    EXPECT_FLOAT_EQ(rig->dist, CameraRig::DIST_MIN);
    wheel(1);
    EXPECT_FLOAT_EQ(rig->dist, CameraRig::DIST_MIN);
    for (int i = 0; i < 30; ++i) wheel(-1);
    EXPECT_FLOAT_EQ(rig->dist, CameraRig::DIST_MAX);
}

TEST_F(RigTest, RightDragTurnsAndTiltsAndPitchIsClampedByTheNextFrame) {
    make_rig();
    rig->handle_event(mouse(tob::InputEvent::Type::MouseDown, tob::PointerButton::Right));
    auto move = mouse(tob::InputEvent::Type::MouseMotion);
    move.delta = {100, 1000};
    rig->handle_event(move);
    EXPECT_FLOAT_EQ(rig->yaw, -0.5f);  // dragging right turns the view right
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->pitch, CameraRig::PITCH_MIN);
    move.delta = {0, -5000};
    rig->handle_event(move);
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->pitch, CameraRig::PITCH_MAX);
    rig->handle_event(mouse(tob::InputEvent::Type::MouseUp, tob::PointerButton::Right));
    // Motion without the button held does nothing.
    rig->handle_event(move);
    EXPECT_FLOAT_EQ(rig->yaw, -0.5f);
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
}

TEST_F(RigTest, ReleaseWithoutMotionStillShowsThePointerAndTouchMouseIsIgnored) {
    make_rig();
    auto touch_down = mouse(tob::InputEvent::Type::MouseDown, tob::PointerButton::Right);
    touch_down.from_touch = true;
    rig->handle_event(touch_down);
    EXPECT_FALSE(rig->dragging());
    tob::InputEvent touch_wheel;
    touch_wheel.type = tob::InputEvent::Type::Wheel;
    touch_wheel.wheel = {0, 1};
    touch_wheel.from_touch = true;
    rig->handle_event(touch_wheel);
    EXPECT_FLOAT_EQ(rig->dist, 16.0f);
    rig->handle_event(mouse(tob::InputEvent::Type::MouseDown, tob::PointerButton::Right));
    rig->handle_event(mouse(tob::InputEvent::Type::MouseUp, tob::PointerButton::Right));
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
}

TEST_F(RigTest, TouchDragAndPinchAreTakenEveryFrame) {
    make_rig();
    glm::vec2 pending{50, -10};
    float zoom = 0.8333f;
    rig->take_cam_delta = [&] { return std::exchange(pending, glm::vec2(0.0f)); };
    rig->take_zoom = [&] { return std::exchange(zoom, 1.0f); };
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->yaw, -0.4f);
    EXPECT_FLOAT_EQ(rig->pitch, -0.32f + 0.08f);
    EXPECT_NEAR(rig->dist, 16.0f * 0.8333f, 1e-4f);
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->yaw, -0.4f);
}

TEST_F(RigTest, SensitivityScalesMouseAndTouchTurnsAndInvertFlipsOnlyTheTilt) {
    make_rig();
    rig->sensitivity = 2.0f;
    rig->invert_y = true;
    rig->handle_event(mouse(tob::InputEvent::Type::MouseDown, tob::PointerButton::Right));
    auto move = mouse(tob::InputEvent::Type::MouseMotion);
    move.delta = {10, 10};
    rig->handle_event(move);
    EXPECT_FLOAT_EQ(rig->yaw, -0.1f);
    EXPECT_FLOAT_EQ(rig->pitch, -0.32f + 0.1f) << "dragging down looks up when inverted";
    glm::vec2 pending{10, -10};
    rig->take_cam_delta = [&] { return std::exchange(pending, glm::vec2(0.0f)); };
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->yaw, -0.1f - 0.16f);
    EXPECT_FLOAT_EQ(rig->pitch, -0.32f + 0.1f - 0.16f);
}

TEST_F(RigTest, QAndETurnAtTwoAndAHalfRadiansASecond) {
    make_rig();
    rig->turn_input = 1.0f;
    for (int i = 0; i < 60; ++i) tree.step(FRAME);
    EXPECT_NEAR(rig->yaw, 2.5f, 1e-3f);
}

TEST_F(RigTest, PivotFollowsSmoothlyAndJumpsOnTeleports) {
    make_rig();
    EXPECT_EQ(rig->position, glm::vec3(0, 4.2f, 0));  // snapped on entering
    player->position = {10, 0, 0};
    tree.step(FRAME);
    EXPECT_NEAR(rig->position.x, 10.0f * (1.0f - std::exp(-20.0f / 60.0f)), 1e-4f);
    player->position = {100, 0, 0};
    tree.step(FRAME);
    EXPECT_EQ(rig->position, glm::vec3(100, 4.2f, 0));
    // A flat prop lowers the pivot, smoothly.
    rig->height = 2.2f;
    tree.step(FRAME);
    EXPECT_GT(rig->position.y, 2.2f);
    EXPECT_LT(rig->position.y, 4.2f);
}

TEST_F(RigTest, TheArmStopsInFrontOfWallsAndSolidProps) {
    make_rig();
    rig->pitch = 0.0f;  // the arm runs straight back along +z
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->arm_length(), 16.0f);
    add_box({0, 4, 10}, {20, 20, 1}, 2);  // a wall, its face at z = 9.5
    tree.step(FRAME);
    float cam_z = rig->camera()->global_position().z;
    EXPECT_LT(cam_z, 9.5f - CameraRig::PROBE_RADIUS);
    EXPECT_GT(cam_z, 8.0f);
    // Zooming in past the wall gives the full, shorter arm at once.
    rig->dist = 6.0f;
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->arm_length(), 6.0f);
}

// A locker stops the arm where that leaves it long enough to see the player; one right behind the
// player the arm passes (the fade then shows the player through it).
TEST_F(RigTest, TheArmStopsAtASolidPropUnlessItStandsRightBehind) {
    make_rig();
    rig->pitch = 0.0f;
    add_box({0, 4, 9}, {2, 8, 1}, 1);  // its face at z = 8.5
    tree.step(FRAME);
    const float cam_z = rig->camera()->global_position().z;
    EXPECT_LT(cam_z, 8.5f - CameraRig::PROBE_RADIUS);
    EXPECT_GT(cam_z, CameraRig::PROP_STOP_MIN);
    add_box({0, 4, 3}, {2, 8, 1}, 1);  // its face at z = 2.5
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->arm_length(), rig->dist);
}

// Tilted to look up, the arm reaches down to the ground at most.
TEST_F(RigTest, TheCameraStaysAboveTheGround) {
    make_rig();
    rig->pitch = CameraRig::PITCH_MAX;
    tree.step(FRAME);
    EXPECT_NEAR(rig->camera()->global_position().y, CameraRig::MIN_EYE_HEIGHT, 1e-3f);
    EXPECT_LT(rig->arm_length(), rig->dist);
}

// The level's fence is low enough for the arm to reach over it: the camera stays inside anyway.
TEST_F(RigTest, TheCameraStaysInsideTheLevelsFence) {
    make_rig();
    rig->keep_within = std::make_pair(glm::vec2(-20.0f, -20.0f), glm::vec2(20.0f, 10.0f));
    for (float yaw : {0.0f, 0.8f, 2.0f, -2.5f}) {
        rig->yaw = yaw;
        tree.step(FRAME);
        const glm::vec3 cam = rig->camera()->global_position();
        EXPECT_LE(cam.z, 10.0f - CameraRig::EDGE_MARGIN + 1e-3f) << yaw;
        EXPECT_GE(cam.z, -20.0f + CameraRig::EDGE_MARGIN - 1e-3f) << yaw;
        EXPECT_LE(std::abs(cam.x), 20.0f - CameraRig::EDGE_MARGIN + 1e-3f) << yaw;
    }
    rig->yaw = PI;  // the arm reaches into the rectangle: its whole length
    tree.step(FRAME);
    EXPECT_FLOAT_EQ(rig->arm_length(), rig->dist);
}

TEST_F(RigTest, TheCameraLooksBackAlongTheArmAtThePivot) {
    make_rig();
    rig->yaw = 0.7f;
    tree.step(FRAME);
    glm::vec3 cam = rig->camera()->global_position();
    glm::vec3 forward = -glm::vec3(rig->camera()->global_transform()[2]);
    glm::vec3 to_pivot = glm::normalize(rig->global_position() - cam);
    EXPECT_NEAR(glm::dot(forward, to_pivot), 1.0f, 1e-4f);
    // Behind the player relative to the heading (-sin yaw, 0, -cos yaw), and above it.
    glm::vec3 heading{-std::sin(0.7f), 0, -std::cos(0.7f)};
    EXPECT_LT(glm::dot(cam - rig->global_position(), heading), 0.0f);
    EXPECT_GT(cam.y, rig->global_position().y);
    EXPECT_TRUE(rig->camera()->current);
}

// A teleport next to a wall: the very next frame drawn already has the short arm, not the long one
// of the open place the player came from.
TEST_F(RigTest, SnapFitsTheArmAtOnce) {
    make_rig();
    tree.step(FRAME);
    ASSERT_FLOAT_EQ(rig->arm_length(), rig->dist);
    add_box({100.0f, 3.0f, 104.0f}, {20.0f, 6.0f, 1.0f}, 2);  // 4 units behind the new spot
    player->position = {100.0f, 0.0f, 100.0f};
    rig->snap();
    EXPECT_LT(rig->arm_length(), 4.0f);
    rig->process(FRAME);
    EXPECT_LT(rig->arm_length(), 4.0f);
}

// With a wall right ahead at the preferred heading and an open field to one side, the first view
// turns to the open side; in the open it keeps the preferred heading.
TEST_F(RigTest, OpenHeadingAvoidsWallsAheadAndBehind) {
    make_rig();
    EXPECT_FLOAT_EQ(rig->open_heading({0, 0, 0}, 0.0f), 0.0f);
    // A corner: walls 4 units ahead (-z) and 4 units to the left (-x).
    add_box({0.0f, 3.0f, -4.0f}, {40.0f, 6.0f, 1.0f}, 2);
    add_box({-4.0f, 3.0f, 0.0f}, {1.0f, 6.0f, 40.0f}, 2);
    const float y = rig->open_heading({0, 0, 0}, 0.0f);
    const glm::vec3 ahead{-std::sin(y), 0.0f, -std::cos(y)};
    EXPECT_GT(ahead.x, 0.3f) << y;
    EXPECT_GT(ahead.z, 0.3f) << y;
    // Props (layer 1) do not count.
    add_box({30.0f, 3.0f, -4.0f}, {40.0f, 6.0f, 1.0f}, 1);
    EXPECT_FLOAT_EQ(rig->open_heading({30, 0, 0}, 0.0f), 0.0f);
}

// A wall not far behind leaves an arm just long enough, with the player's back filling the lower
// middle of the view; turned along the wall, the arm keeps its whole length.
TEST_F(RigTest, OpenHeadingPrefersTheLongestArm) {
    make_rig();
    add_box({0.0f, 10.0f, 9.0f}, {80.0f, 20.0f, 1.0f}, 2);
    const float y = rig->open_heading({0, 0, 0}, 0.0f);
    player->position = {0.0f, 0.0f, 0.0f};
    rig->yaw = y;
    rig->snap();
    EXPECT_FLOAT_EQ(rig->arm_length(), rig->dist) << y;
    rig->yaw = 0.0f;
    rig->snap();
    EXPECT_LT(rig->arm_length(), 12.0f) << "the wall must stand in the way of the preferred heading";
    EXPECT_GE(rig->arm_length(), 8.0f);
}

// A fence behind the player that the arm reaches over stands between the camera and the player's
// feet, across the lower middle of the view: the first view turns until the fence hides nothing
// of the player, still with a long arm and open ground ahead.
TEST_F(RigTest, OpenHeadingKeepsTheFeetInSightOverAFence) {
    make_rig();
    add_box({0.0f, 2.5f, 6.0f}, {80.0f, 5.0f, 1.0f}, 2);
    const float y = rig->open_heading({0, 0, 0}, 0.0f);
    const glm::vec3 pivot{0.0f, rig->height, 0.0f};
    const glm::vec3 back = arm_direction(*rig, y);
    auto arm_hit = world.sweep_sphere(pivot, pivot + back * rig->dist, 0.5f, 2);
    const float arm = arm_hit ? arm_hit->fraction * rig->dist - 0.4f : rig->dist;
    EXPECT_GE(arm, 8.0f) << y;
    EXPECT_FALSE(world.ray(pivot + back * arm, {0.0f, 0.5f, 0.0f}, 2)) << y;
    const glm::vec3 ahead{-std::sin(y), 0.0f, -std::cos(y)};
    EXPECT_FALSE(world.ray(pivot, pivot + ahead * 15.0f, 2)) << y;
}

// In a corner of the fence (low enough to look over), the first view turns so that no fence
// stands near the camera in the lower third of the picture, and the camera stays inside.
TEST_F(RigTest, OpenHeadingKeepsTheFenceOutOfTheLowerThirdInACorner) {
    make_rig();
    add_box({-12.0f, 2.5f, 0.0f}, {1.0f, 5.0f, 200.0f}, 2);
    add_box({0.0f, 2.5f, 12.0f}, {200.0f, 5.0f, 1.0f}, 2);
    rig->keep_within = std::make_pair(glm::vec2(-12.0f, -100.0f), glm::vec2(100.0f, 12.0f));
    const glm::vec3 feet{1.0f, 0.0f, -1.0f};
    player->position = feet;
    auto fence_low = [&](float yaw) {
        rig->yaw = yaw;
        rig->snap();
        const glm::mat4 m = rig->camera()->global_transform();
        const glm::vec3 eye(m[3]);
        const float t = std::tan(glm::radians(rig->camera()->fov_deg) * 0.5f);
        int near_fence = 0;
        for (float sy = -0.95f; sy < -1.0f / 3.0f; sy += 0.05f)
            for (float sx = -0.95f; sx <= 0.95f; sx += 0.05f) {
                const glm::vec3 dir =
                    glm::normalize(glm::vec3(m * glm::vec4(sx * t * 16.0f / 9.0f, sy * t, -1.0f, 0.0f)));
                auto hit = world.ray(eye, eye + dir * 80.0f, 2);
                near_fence += hit && glm::length(glm::vec2(hit->position.x - eye.x,
                                                           hit->position.z - eye.z)) < CameraRig::LOW_NEAR;
            }
        return near_fence;
    };
    // Looking straight out of the corner, the arm reaches back into it: fence on both sides below.
    EXPECT_GT(fence_low(-PI / 4.0f), 10);
    const float y = rig->open_heading(feet, -PI / 4.0f);
    EXPECT_EQ(fence_low(y), 0) << y;
    const glm::vec3 eye = rig->camera()->global_position();
    EXPECT_GT(eye.x, -12.0f);
    EXPECT_LT(eye.z, 12.0f);
}

// Another pawn standing just behind the player would come between the camera and the player: the
// first view turns until its arm passes clear of it.
TEST_F(RigTest, OpenHeadingLooksPastThePawnsStandingBehind) {
    make_rig();
    const std::vector<glm::vec3> others{{0.0f, 0.3f, 3.0f}, {0.0f, 0.3f, -3.0f}};
    const float y = rig->open_heading({0, 0, 0}, 0.0f, others);
    const glm::vec3 back{std::sin(y), 0.0f, std::cos(y)};
    for (const glm::vec3& o : others) {
        const float along = glm::dot(o, back);
        EXPECT_TRUE(along <= 0.0f || glm::length(o - back * along) >= CameraRig::PAWN_REACH) << y;
    }
}

// A prop right behind the player (a chair, a shelf) would hide it from the camera: the first view
// turns until the camera sees the player's middle past every prop.
TEST_F(RigTest, OpenHeadingLooksPastAPropBehindThePlayer) {
    make_rig();
    add_box({0.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 1.0f}, 1);
    const float y = rig->open_heading({0, 0, 0}, 0.0f);
    const glm::vec3 pivot{0.0f, rig->height, 0.0f};
    const glm::vec3 back = arm_direction(*rig, y);
    EXPECT_FALSE(world.ray(pivot + back * rig->dist, {0.0f, rig->height * 0.5f, 0.0f}, 1)) << y;
}

// Where pawns stand under every open arm (a crowded start), the first view still takes the arm that
// reaches furthest back over the level, rather than a short one whose pawn stands a little further.
TEST_F(RigTest, AmongPawnsOnEverySideTheLongestArmStillWins) {
    make_rig();
    add_box({0.0f, 10.0f, 9.0f}, {80.0f, 20.0f, 1.0f}, 2);
    std::vector<glm::vec3> others;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * PI / 4.0f, r = i == 0 ? 4.0f : 2.5f;
        others.push_back({std::sin(a) * r, 0.3f, std::cos(a) * r});
    }
    const float y = rig->open_heading({0, 0, 0}, 0.0f, others);
    player->position = {0.0f, 0.0f, 0.0f};
    rig->yaw = y;
    rig->snap();
    EXPECT_FLOAT_EQ(rig->arm_length(), rig->dist) << y;
}

// On every map, from every start point of a full round, the chosen first view keeps a long arm
// and looks into the level rather than at a fence.
TEST(RigFirstView, EveryStartPointOfEveryMapShowsTheLevel) {
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture level(m);
        CameraRig rig(&level.world);
        int views = 0, open = 0;
        for (int64_t seed : {12345, 8, 777}) {
            level.new_round(seed);
            const SpawnSlots& s = level.house->spawn_slots(12, 4);
            for (int role = 0; role < 2; ++role)
                for (const glm::vec3& p : role == 1 ? s.seekers : s.hiders) {
                    const float y = rig.open_heading(p, role == 1 ? PI : 0.0f);
                    const glm::vec3 pivot = p + glm::vec3(0.0f, rig.height, 0.0f);
                    const glm::vec3 back = arm_direction(rig, y);
                    auto arm_hit = level.world.sweep_sphere(pivot, pivot + back * rig.dist, 0.5f, 2);
                    const float arm = arm_hit ? arm_hit->fraction * rig.dist - 0.4f : rig.dist;
                    const glm::vec3 ahead{-std::sin(y), 0.0f, -std::cos(y)};
                    auto wall = level.world.ray(pivot, pivot + ahead * 15.0f, 2);
                    ++views;
                    open += arm >= 8.0f && !wall;
                }
        }
        EXPECT_GE(open, views * 95 / 100) << level.house->def->name << ": " << open << " of " << views;
    }
}
