/*
 * Checks which prop or pawn the player's action would hit, and how the marker, the action button
 * and the wrong-guess answer show it. The fixture builds a World on a host peer, empties the level
 * and holds the player at the origin looking toward -z. A case sets role and phase with `as`,
 * places things with `prop` or `pawn`, then calls `frame`, since the target, the marker and the
 * button are brought up to date by a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/tree.h"
#include "engine/physics/collision_body.h"
#include "engine/render/scene.h"
#include "game/angles.h"
#include "game/catalog/props.h"
#include "game/level/house.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/remote_pawn.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

// Participants shown as remote pawns, a hider and a seeker; participant 1 is the player itself.
constexpr int FRIEND = 5, OTHER = 6;
const glm::vec3 ME{0.0f, 0.0f, 0.0f};

// A host's world whose level holds only the props a case puts there, with the player at the origin
// and the camera looking toward -z.
struct TargetingTest : ::testing::Test {
    testpeers::Peers peers;
    testpeers::Peer& host = peers.add("방장");
    World* world = nullptr;

    TargetingTest() {
        EXPECT_EQ(host.net->host_game(), "");
        // The participants are entered before the world is made, and `pawn` later expects to find
        // a remote for FRIEND and OTHER.
        RoundStage::round(*host.game).participants[1] = Participant{"방장", 0, false, HIDER, 0};
        RoundStage::round(*host.game).participants[FRIEND] = Participant{"친구", 0, false, HIDER, 0};
        RoundStage::round(*host.game).participants[OTHER] = Participant{"다른", 0, false, SEEKER, 0};
        world = peers.tree.root()->add<World>(host.services());
        world->house()->props.clear();
        as(HIDER, SEEK);  // keeps the round rules from starting a round under the case
    }
    // Needs the test peer's headless HUD, whose fields keep the last text and colours for the
    // cases to read.
    HeadlessHud& hud() { return *dynamic_cast<HeadlessHud*>(world->hud()); }
    void as(int role, int phase) {
        RoundStage::round(*host.game).phase = Phase(phase);
        // 1000 seconds ahead, so the phase does not end under a case.
        RoundStage::round(*host.game).phase_end = host.net->server_time() + 1000;
        world->me()->set_role(role);
        // Frees the player on each call, so a case that wants it frozen has to set that
        // afterwards.
        world->me()->frozen = false;
    }
    // A prop whose edge is `edge` from the player in the direction of angle a (0: ahead, pi: behind).
    PropRecord& prop(int type, float edge, float a) {
        // Distances are given to the prop's edge, so the centre goes one radius further out. Large
        // and small props with the same `edge` are then equally far.
        float r = props::radius(type);
        glm::vec3 p = ME + (edge + r) * glm::vec3(-std::sin(a), 0.0f, -std::cos(a));
        // The reference points into the level's vector and may dangle once another prop is added;
        // copy what is needed before the next call.
        return world->house()->props.emplace_back(PropRecord{type, p, 0.0f, r, nullptr});
    }
    RemotePawn* pawn(int id, glm::vec3 pos, int form) {
        // The pawn is placed through a received state, because one that was never heard from is
        // not a target. An id without a remote throws.
        world->remotes().at(id)->apply_state(pos, 0, 0, form);
        return world->remotes().at(id);
    }
    // One frame without physics: the player stays where the case put it.
    void frame() {
        // Place and view are set again before each step, so nothing left over from an earlier one
        // turns or moves the aim.
        world->me()->position = ME;
        world->cam()->yaw = 0.0f;
        peers.step(0.0);
    }
};

}  // namespace

TEST_F(TargetingTest, ReachAndDirectionByRole) {
    struct Case {
        int role;
        float edge, angle;
        bool targeted;
    };
    // The cases close in on the limits: a hider reaches 4.0 even behind its back but not 4.6, a
    // seeker 5.4 but not 5.6 ahead, and behind it 1.0 but not 4.0. To the side, 1.3 radians is
    // 74.5 degrees and 1.34 is 76.8.
    const Case cases[] = {
        {HIDER, 4.0f, PI, true},      {SEEKER, 4.0f, PI, false},   {SEEKER, 1.0f, PI, true},
        {SEEKER, 5.4f, 0.0f, true},   {SEEKER, 5.6f, 0.0f, false}, {HIDER, 4.6f, 0.0f, false},
        {SEEKER, 5.0f, 1.3f, true},  // within 75.5 degrees of the heading
        {SEEKER, 5.0f, 1.34f, false},
    };
    for (const Case& c : cases) {
        world->house()->props.clear();
        as(c.role, SEEK);
        prop(props::CHAIR, c.edge, c.angle);
        frame();
        EXPECT_EQ(world->target().has_value(), c.targeted) << c.role << " " << c.edge << " " << c.angle;
        EXPECT_EQ(world->marker()->visible, c.targeted);
    }
}

TEST_F(TargetingTest, TheNearestWinsAndTiesKeepPropsFirst) {
    as(SEEKER, SEEK);
    prop(props::CHAIR, 3.0f, 0.0f);
    // The position is copied, as adding the lamp may move the props in memory. The box is the
    // nearest by its edge, though the chair is straight ahead.
    const glm::vec3 box = prop(props::BOX, 2.0f, 0.2f).pos;
    prop(props::LAMP, 2.5f, -0.2f);
    frame();
    ASSERT_TRUE(world->target());
    EXPECT_EQ(world->target()->type, props::BOX);
    // A hider disguised as a box where the box stands loses to it; alone it is the target.
    pawn(FRIEND, box, props::BOX);
    frame();
    EXPECT_EQ(world->target()->kind, ActionTarget::Kind::Prop);
    // Only the disguised hider is left, and it is measured and marked by the size of its form.
    world->house()->props.clear();
    frame();
    ASSERT_TRUE(world->target());
    EXPECT_EQ(world->target()->kind, ActionTarget::Kind::Pawn);
    EXPECT_EQ(world->target()->form, props::BOX);
    EXPECT_FLOAT_EQ(world->target()->radius, props::radius(props::BOX));
}

// A hider aims with the view: a prop in the middle of it wins over a nearer one off to the side;
// with none within the view's middle, the nearest within reach.
TEST_F(TargetingTest, AHiderTargetsThePropNearestTheMiddleOfTheView) {
    as(HIDER, SEEK);
    // Nearer by half a unit, but a quarter turn off the view, so the box ahead wins.
    prop(props::CHAIR, 2.5f, PI / 2.0f);
    prop(props::BOX, 3.0f, 0.0f);
    frame();
    ASSERT_TRUE(world->target());
    EXPECT_EQ(world->target()->type, props::BOX);
    // Turned away, the camera has neither in the middle of its view: the nearer one.
    world->house()->props.clear();
    // Both are more than a quarter turn off, one to each side, so distance decides: 0.5 against
    // 3.5.
    prop(props::CHAIR, 0.5f, PI / 2.0f + 0.4f);
    prop(props::BOX, 3.5f, -PI / 2.0f - 0.4f);
    frame();
    ASSERT_TRUE(world->target());
    EXPECT_EQ(world->target()->type, props::CHAIR);
    // Out of reach, the middle of the view counts for nothing.
    world->house()->props.clear();
    prop(props::BOX, 4.6f, 0.0f);
    frame();
    EXPECT_FALSE(world->target());
}

TEST_F(TargetingTest, AnUndisguisedHiderAheadIsMarkedOverItsHead) {
    as(SEEKER, SEEK);
    // An undisguised pawn has a radius of 1, so its edge is 5.4 away, just inside a seeker's
    // reach.
    pawn(FRIEND, {0.0f, 0.0f, -6.4f}, -1);
    frame();
    ASSERT_TRUE(world->target());
    EXPECT_EQ(world->target()->kind, ActionTarget::Kind::Pawn);
    EXPECT_EQ(world->target()->id, FRIEND);
    EXPECT_FLOAT_EQ(world->target()->radius, 1.0f);
    // The marker bobs with the world's clock, which is read after the frame so that it is the same
    // moment.
    const float bob = 0.3f * std::sin(6.0f * float(world->clock()));
    EXPECT_NEAR(world->marker()->position.y, 5.5f + 1.6f + bob, 1e-4f);
    EXPECT_EQ(hud().action_text, "잡기!");
    EXPECT_EQ(hud().action_colour, glm::vec4(0.9f, 0.25f, 0.2f, 1.0f));
    ASSERT_TRUE(world->marker()->material_override);
    EXPECT_EQ(world->marker()->material_override->albedo, glm::vec4(1.0f, 0.35f, 0.3f, 1.0f));
    // Drawn without a depth test, so that walls and props do not cover the marker.
    EXPECT_FALSE(world->marker()->material_override->depth_test);
}

TEST_F(TargetingTest, SeekersAreNeverTargetsAndHidersNeverTargetPawns) {
    as(SEEKER, SEEK);
    pawn(OTHER, {0.0f, 0.0f, -3.0f}, -1);
    frame();
    EXPECT_FALSE(world->target());
    as(HIDER, SEEK);
    pawn(FRIEND, {0.0f, 0.0f, -2.0f}, props::BOX);
    frame();
    EXPECT_FALSE(world->target());
    // The button keeps its label without a target, in this phase.
    EXPECT_EQ(hud().action_text, "변신");
}

TEST_F(TargetingTest, ARemotePawnNeverHeardFromIsNoTarget) {
    as(SEEKER, SEEK);
    // Only the node is moved, without a state being applied as `pawn` does.
    world->remotes().at(FRIEND)->position = {0.0f, 0.0f, -2.0f};
    frame();
    EXPECT_FALSE(world->target());
}

TEST_F(TargetingTest, TheActionButtonSaysWhatTheActionWouldDo) {
    struct Case {
        int role, phase;
        bool frozen, prop_near;
        std::string text;
        glm::vec4 colour;
    };
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    // In the first four cases a prop is within reach, yet there is no action: the phase rules it
    // out, whether the seeker is frozen or not.
    const Case cases[] = {
        {HIDER, WAIT, false, true, "", grey},
        {HIDER, RESULT, false, true, "", grey},
        {SEEKER, HIDE, true, true, "", grey},
        {SEEKER, HIDE, false, true, "", grey},
        {HIDER, HIDE, false, false, "변신", {0.35f, 0.45f, 0.6f, 1}},
        {HIDER, SEEK, false, true, "의자로|변신", {0.15f, 0.55f, 0.95f, 1}},
        {SEEKER, SEEK, false, false, "잡기", {0.6f, 0.35f, 0.3f, 1}},
        {SEEKER, SEEK, false, true, "잡기!", {0.9f, 0.25f, 0.2f, 1}},
    };
    tob::MeshInstance3D* marker = world->marker();
    for (const Case& c : cases) {
        world->house()->props.clear();
        as(c.role, c.phase);
        // Set after `as`, which clears it.
        world->me()->frozen = c.frozen;
        if (c.prop_near) prop(props::CHAIR, 1.0f, 0.0f);
        frame();
        EXPECT_EQ(hud().action_text, c.text) << c.role << " " << c.phase;
        EXPECT_EQ(hud().action_colour, c.colour) << c.role << " " << c.phase;
        EXPECT_EQ(world->marker()->visible, !c.text.empty() && c.prop_near) << c.role << " " << c.phase;
        // The marker is one node that is shown and hidden, not made anew for each target.
        EXPECT_EQ(world->marker(), marker);
    }
}

TEST_F(TargetingTest, AWrongGuessSquashesThePropAndItsBox) {
    tob::StaticBody3D* body = nullptr;
    const glm::vec3 box = props::collide_size(props::BOX);
    // Raised by half its height, so the box stands on the floor and is not sunk into it.
    body = world->house()->add<tob::StaticBody3D>(world->collision(),
                                                  tob::CollisionShape::box(box, {0, box.y / 2, 0}), 1u);
    ActionTarget t;
    t.type = props::BOX;
    t.node = body;
    // The lifetime goes along with the bare pointer; it is what tells whether the node is still
    // there.
    t.node_life = body->lifetime();
    world->wrong_guess(t);
    EXPECT_EQ(hud().message.text, "그냥 상자예요!");
    EXPECT_EQ(hud().message.colour, glm::vec4(1.0f));
    EXPECT_DOUBLE_EQ(hud().message.dur, 1.2);
    for (int i = 0; i < 5; ++i) peers.step(1.0 / 60);  // 0.083 s: squashed
    EXPECT_NEAR(body->scale.x, 1.15f, 0.02f);
    EXPECT_NEAR(body->scale.y, 0.85f, 0.02f);
    // The collision box follows the drawn scale, so what is seen and what is touched stay the same
    // size.
    EXPECT_NEAR(body->shape().size.y, box.y * body->scale.y, 1e-3f);
    for (int i = 0; i < 5; ++i) peers.step(1.0 / 60);  // 0.167 s: stretched
    EXPECT_NEAR(body->scale.y, 1.08f, 0.02f);
    for (int i = 0; i < 10; ++i) peers.step(1.0 / 60);
    // A third of a second after the guess the scale and shape are back exactly, so repeated
    // guesses leave no drift.
    EXPECT_EQ(body->scale, glm::vec3(1.0f));
    EXPECT_EQ(body->shape().size, box);
}

TEST_F(TargetingTest, AWrongGuessOnAFreedPropStillAnswers) {
    auto* body =
        world->house()->add<tob::StaticBody3D>(world->collision(), tob::CollisionShape::box({1, 1, 1}), 1u);
    ActionTarget t;
    t.type = props::CHAIR;
    t.node = body;
    t.node_life = body->lifetime();
    // The step after this frees the body, so `t.node` points at nothing and must not be followed
    // when the guess is answered.
    body->queue_free();
    peers.step(1.0 / 60);
    world->wrong_guess(t);
    EXPECT_EQ(hud().message.text, "그냥 의자예요!");
    // One more step, since an animation started on the freed prop would first touch it here.
    peers.step(1.0 / 60);
}
