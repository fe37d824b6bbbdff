/*
 * Checks the blocky game figure from three sides: the face pictures it paints, the limb angles it
 * eases toward, and the node tree it builds. Static functions are tested directly, while movement
 * tests place figures in a tree and advance it in fixed steps. Geometry tests need no stepping:
 * they build a figure on its own, walk its mesh instances and measure their vertices in world
 * space. Several tests tell pieces apart by comparing shared mesh or material handles, so they
 * also depend on equal requests giving the same handle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/tree.h"
#include "engine/render/scene.h"
#include "game/pawns/avatar.h"

using game::Avatar;

namespace {

// One step in seconds. Expected angles and clock values below are worked out from this same
// constant, so they match what the tree was stepped by.
constexpr double FRAME = 1.0 / 60.0;
const glm::vec4 INK{0.07f, 0.07f, 0.07f, 1.0f};
// All four channels are zero, so a pixel pinned to this must have no leftover colour as well as no
// alpha.
const glm::vec4 CLEAR{0.0f};

// Visits the node itself first, then its children in order, depth first. Two figures built alike
// therefore list their pieces in the same order, which the sharing test needs to pair them by
// index.
void each_instance(tob::Node* n, const std::function<void(tob::MeshInstance3D*)>& fn) {
    if (auto* m = dynamic_cast<tob::MeshInstance3D*>(n)) fn(m);
    for (auto& c : n->children()) each_instance(c.get(), fn);
}

std::vector<tob::MeshInstance3D*> instances(tob::Node* n) {
    std::vector<tob::MeshInstance3D*> out;
    each_instance(n, [&](tob::MeshInstance3D* m) { out.push_back(m); });
    return out;
}

// The world-space box around every visible piece, the net left out unless shown.
tob::Aabb visible_bounds(tob::Node* root) {
    // Starts inside out, so the first vertex sets both corners. If nothing under the root is
    // visible the box stays inside out, which is why the net is measured only after it is shown.
    tob::Aabb box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    each_instance(root, [&](tob::MeshInstance3D* m) {
        if (!m->is_visible_in_tree()) return;
        const glm::mat4 g = m->global_transform();
        for (const tob::Surface& s : m->mesh->surfaces)
            for (const tob::Vertex& v : s.vertices) {
                // Each vertex is transformed on its own, so the box stays tight around turned
                // pieces; transforming only the corners of a local box could make it too large.
                const glm::vec3 p(g * glm::vec4(v.position, 1.0f));
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
    });
    return box;
}

// One expected pixel of a face picture. Rows count downward from the top, so a larger y is nearer
// the chin.
struct Pixel {
    const char* face;
    int x, y;
    glm::vec4 color;
};

const glm::vec4 BLUSH{1.0f, 0.45f, 0.55f, 0.9f};
const glm::vec4 CYAN{0.3f, 0.95f, 1.0f, 1.0f};
const glm::vec4 SKIN{0.93f, 0.76f, 0.6f, 1.0f};

// Many entries come in pairs on either side of an edge, so a shape that shifts or grows by one
// pixel fails. In column 32 of the smile, rows 44 and 46 are ink while 43 and 47 are clear, which
// fixes both its place and its thickness.
const Pixel PINNED[] = {
    // Eyes, and the smile: ends at row 36, middle at row 44, three rows thick.
    {"smile", 20, 15, INK},
    {"smile", 25, 27, INK},
    {"smile", 26, 20, CLEAR},
    {"smile", 17, 36, INK},
    {"smile", 17, 35, CLEAR},
    {"smile", 32, 44, INK},
    {"smile", 32, 46, INK},
    {"smile", 32, 43, CLEAR},
    {"smile", 32, 47, CLEAR},
    {"smile", 46, 37, INK},
    {"smile", 47, 36, CLEAR},
    // The blush is painted after the smile and covers its left end.
    {"cute", 9, 34, BLUSH},
    {"cute", 54, 37, BLUSH},
    {"cute", 17, 36, BLUSH},
    {"cute", 18, 37, INK},
    {"cute", 8, 34, CLEAR},
    {"robot", 14, 16, CYAN},
    {"robot", 25, 27, CYAN},
    {"robot", 20, 20, CYAN},
    {"robot", 18, 39, INK},
    {"robot", 46, 40, INK},
    {"robot", 47, 39, CLEAR},
    {"robot", 19, 47, INK},
    {"robot", 43, 47, INK},
    {"robot", 22, 45, CLEAR},
    {"robot", 34, 44, CLEAR},
    {"ninja", 6, 15, SKIN},
    {"ninja", 57, 30, SKIN},
    {"ninja", 5, 20, CLEAR},
    {"ninja", 58, 20, CLEAR},
    {"ninja", 19, 19, INK},
    {"ninja", 44, 26, INK},
    {"ninja", 26, 19, SKIN},
    {"ninja", 32, 40, CLEAR},
    {"pirate", 4, 12, INK},
    {"pirate", 4, 13, INK},
    {"pirate", 4, 14, CLEAR},
    {"pirate", 50, 17, INK},
    {"pirate", 50, 18, INK},
    {"pirate", 50, 16, CLEAR},
    {"pirate", 59, 18, INK},
    {"pirate", 59, 20, CLEAR},
    {"pirate", 16, 28, INK},
    {"pirate", 39, 27, INK},
    {"pirate", 45, 27, CLEAR},
    {"pirate", 32, 44, INK},
};

// The tolerance is one step of an 8-bit channel, enough for a colour such as 0.07 that has no
// exact byte value.
TEST(AvatarFace, PinnedPixels) {
    for (const Pixel& p : PINNED) {
        const glm::vec4 got = Avatar::face_image(p.face).get_pixel(p.x, p.y);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], p.color[k], 1.0 / 255.0)
                << p.face << " (" << p.x << ", " << p.y << ")[" << k << "]";
    }
}

// Complements the pinned pixels by catching stray paint anywhere else. Overlaps are subtracted
// because a pixel counts once however often it is painted: cute is 156 + 90 + 72 - 3 = 315. A kind
// that is not known still gives a 64 x 64 picture, but an empty one.
TEST(AvatarFace, OnlyThePaintedShapesAreOpaque) {
    struct Count {
        const char* face;
        int opaque;
    };
    // Eyes 2 x 6 x 13, smile 30 columns x 3; blush 2 x 9 x 4 over three smile pixels; robot eyes 2 x 144,
    // teeth 5 x 24 and a 29 x 2 bar over 15 teeth pixels; ninja's opening 52 x 16 holds its eyes.
    const Count counts[] = {{"smile", 156 + 90},
                            {"cute", 156 + 90 + 72 - 3},
                            {"robot", 288 + 120 + 58 - 15},
                            {"ninja", 52 * 16},
                            {"unknown", 0}};
    for (const Count& c : counts) {
        const tob::Image img = Avatar::face_image(c.face);
        ASSERT_EQ(img.width, 64);
        ASSERT_EQ(img.height, 64);
        // Any alpha above zero counts, so the blush at 0.9 is included.
        int opaque = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) opaque += img.get_pixel(x, y).a > 0.0f;
        EXPECT_EQ(opaque, c.opaque) << c.face;
    }
}

// The last two checks compare handles, not contents: asking twice for one kind gives the same
// material, and another kind gives a different one. The build test below finds the face piece by
// this handle.
TEST(AvatarFace, MaterialCutsAlphaAndIsSharedPerKind) {
    const tob::MaterialRef m = Avatar::face_material("robot");
    EXPECT_EQ(m->transparency, tob::Transparency::AlphaCut);
    EXPECT_FLOAT_EQ(m->alpha_cut, 0.5f);
    EXPECT_FLOAT_EQ(m->roughness, 0.8f);
    EXPECT_FALSE(m->cast_shadow);
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->pixels, Avatar::face_image("robot").pixels);
    EXPECT_EQ(Avatar::face_material("robot"), m);
    EXPECT_NE(Avatar::face_material("smile"), m);
}

TEST(AvatarPose, TargetsPerCode) {
    struct Case {
        int anim;
        double t;
        Avatar::Pose want;
    };
    // At 0.1 s the walk angle is 0.85 * sin(1.1), about 0.757, and the idle sway is 0.05 *
    // sin(0.2), about 0.0099. Neither is zero, so a swapped sign or limb shows up.
    const double t = 0.1;
    const float s = static_cast<float>(0.85 * std::sin(11.0 * t));
    const float sway = static_cast<float>(0.05 * std::sin(2.0 * t));
    const float up = 0.95f * std::numbers::pi_v<float>;
    // Climbing and the unlisted code 42 both expect the idle sway, so an unexpected code still
    // yields a valid pose.
    const Case cases[] = {
        {Avatar::WALK, t, {s, -s, -s, s}},
        {Avatar::JUMP, t, {up, up, 0.15f, -0.15f}},
        {Avatar::FALL, t, {up, up, 0.15f, -0.15f}},
        {Avatar::IDLE, t, {sway, -sway, 0.0f, 0.0f}},
        {Avatar::CLIMB, t, {sway, -sway, 0.0f, 0.0f}},
        {42, t, {sway, -sway, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Avatar::Pose p = Avatar::pose_targets(c.anim, c.t);
        EXPECT_NEAR(p.arm_l, c.want.arm_l, 1e-6) << c.anim;
        EXPECT_NEAR(p.arm_r, c.want.arm_r, 1e-6) << c.anim;
        EXPECT_NEAR(p.leg_l, c.want.leg_l, 1e-6) << c.anim;
        EXPECT_NEAR(p.leg_r, c.want.leg_r, 1e-6) << c.anim;
    }
}

// The tree owns the figures that make() adds, so the returned pointers are good only as long as
// the fixture's tree keeps them.
struct AvatarTree : ::testing::Test {
    tob::Tree tree;
    Avatar* make(int ch) {
        auto* a = tree.root()->add<Avatar>();
        a->setup(ch);
        return a;
    }
    void run(double seconds) {
        // The small margin stops rounding in the repeated sum from adding a step: 0.1 s is six
        // frames, even if six additions of 1/60 land just under 0.1.
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) tree.step(FRAME);
    }
};

// Fixes the order within a step: the clock advances first, then the pose is taken at the new time.
// With the old time the walk target would be sin(0) = 0 and nothing would move. The easing share
// is 1 - exp(-0.3), about 0.26, so the left arm goes to roughly 0.155 * 0.26 = 0.04.
TEST_F(AvatarTree, FirstFrameEasesTowardTheTargetAtTheAdvancedClock) {
    Avatar* a = make(0);
    a->anim = Avatar::WALK;
    tree.step(FRAME);
    const Avatar::Pose want = Avatar::pose_targets(Avatar::WALK, FRAME);
    const float k = static_cast<float>(1.0 - std::exp(-18.0 * FRAME));
    EXPECT_DOUBLE_EQ(a->clock(), FRAME);
    EXPECT_NEAR(a->arm_l()->rotation.x, want.arm_l * k, 1e-6);
    EXPECT_NEAR(a->arm_r()->rotation.x, want.arm_r * k, 1e-6);
    EXPECT_NEAR(a->leg_l()->rotation.x, want.leg_l * k, 1e-6);
    EXPECT_NEAR(a->leg_r()->rotation.x, want.leg_r * k, 1e-6);
    EXPECT_EQ(a->head()->rotation, glm::vec3(0.0f));
}

TEST_F(AvatarTree, LimbsFollowTheWalkCycle) {
    Avatar* a = make(0);
    a->anim = Avatar::WALK;
    // Two seconds let the start from rest die away, leaving the steady cycle.
    run(2.0);
    // Eased at rate 18, the limbs trail the 0.85 stride a little, arms and legs in opposition.
    float lo = 0.0f, hi = 0.0f;
    // A stride lasts 2π / 11 s, about 34 frames, so 40 frames include both extremes. Easing at
    // rate 18 scales the swing by about 18 / sqrt(18² + 11²) = 0.85, giving a peak near 0.73,
    // between the two bounds.
    for (int frame = 0; frame < 40; ++frame) {
        tree.step(FRAME);
        const float arm = a->arm_l()->rotation.x;
        lo = std::min(lo, arm);
        hi = std::max(hi, arm);
        EXPECT_FLOAT_EQ(a->arm_r()->rotation.x, -arm);
        EXPECT_FLOAT_EQ(a->leg_l()->rotation.x, -arm);
        EXPECT_FLOAT_EQ(a->leg_r()->rotation.x, arm);
    }
    EXPECT_GT(hi, 0.65f);
    EXPECT_LT(hi, 0.85f);
    EXPECT_LT(lo, -0.65f);
    EXPECT_GT(lo, -0.85f);
}

// Until setup() has run, stepping neither advances the clock nor creates nodes, even with a swing
// requested.
TEST_F(AvatarTree, UnbuiltAvatarKeepsStill) {
    auto* a = tree.root()->add<Avatar>();
    a->anim = Avatar::WALK;
    a->swing();
    run(0.5);
    EXPECT_EQ(a->clock(), 0.0);
    EXPECT_EQ(a->child_count(), 0u);
}

TEST_F(AvatarTree, SwingOverridesOnlyTheRightArmAndRestarts) {
    Avatar* swinging = make(2);
    // The control: same character, same animation and same steps, so any difference between the
    // two comes from the swing.
    Avatar* plain = make(2);
    swinging->anim = plain->anim = Avatar::WALK;
    run(0.3);
    swinging->swing();
    run(0.1);
    EXPECT_EQ(swinging->arm_l()->rotation, plain->arm_l()->rotation);
    EXPECT_EQ(swinging->leg_l()->rotation, plain->leg_l()->rotation);
    EXPECT_EQ(swinging->leg_r()->rotation, plain->leg_r()->rotation);
    EXPECT_GT(swinging->arm_r()->rotation.x, plain->arm_r()->rotation.x + 0.5f);

    // A second swing starts the curve again from 0, so the arm first comes down.
    run(0.1);
    const float before = swinging->arm_r()->rotation.x;
    swinging->swing();
    // The time left is reset by the call itself, before any step; the next step then takes one
    // frame off it.
    EXPECT_DOUBLE_EQ(swinging->swing_left(), Avatar::SWING_TIME);
    tree.step(FRAME);
    EXPECT_LT(swinging->arm_r()->rotation.x, before - 0.3f);
    EXPECT_NEAR(swinging->swing_left(), Avatar::SWING_TIME - FRAME, 1e-9);

    // Once over, the right arm goes back to the walk.
    run(Avatar::SWING_TIME + 0.5);
    EXPECT_EQ(swinging->swing_left(), 0.0);
    EXPECT_NEAR(swinging->arm_r()->rotation.x, plain->arm_r()->rotation.x, 1e-3);
}

// The curve is zero at both ends, so a swing neither starts nor ends with an offset of its own.
// The peak is 2.4 radians, about 137.5 degrees.
TEST(AvatarSwing, CurveRisesToItsPeakHalfwayAndBack) {
    EXPECT_NEAR(Avatar::swing_angle(Avatar::SWING_TIME), 0.0f, 1e-6);
    EXPECT_NEAR(Avatar::swing_angle(Avatar::SWING_TIME / 2), 2.4f, 1e-6);
    EXPECT_NEAR(Avatar::swing_angle(0.0), 0.0f, 1e-6);
    EXPECT_NEAR(Avatar::swing_angle(1.0), 0.0f, 1e-6);
}

TEST_F(AvatarTree, WalkToJumpRaisesTheArmsOverSeveralFrames) {
    Avatar* a = make(5);
    a->anim = Avatar::WALK;
    run(1.0);
    a->anim = Avatar::JUMP;
    const float up = 0.95f * std::numbers::pi_v<float>;
    float last = a->arm_l()->rotation.x;
    // After six frames exp(-1.8), about 0.165, of the gap remains. The arm starts no higher than
    // about 0.73 and the target is about 2.98, so at least 0.37 is still to go, and the 0.3 margin
    // proves the arms do not snap up.
    for (int frame = 1; frame <= 6; ++frame) {
        tree.step(FRAME);
        const float now = a->arm_l()->rotation.x;
        EXPECT_GT(now, last) << frame;
        EXPECT_LT(now, up - 0.3f) << frame;
        last = now;
    }
    run(0.5);
    EXPECT_NEAR(a->arm_l()->rotation.x, up, 1e-3);
    EXPECT_NEAR(a->arm_r()->rotation.x, up, 1e-3);
    EXPECT_NEAR(a->leg_l()->rotation.x, 0.15f, 1e-3);
    EXPECT_NEAR(a->leg_r()->rotation.x, -0.15f, 1e-3);
}

// Measured at rest and without the net, so the box is the figure's own: feet at y = 0, and four
// units wide, centred on x = 0.
TEST(AvatarBuild, FigureStandsOnTheGroundAndReachesItsHeight) {
    Avatar a;
    a.setup(0);
    const tob::Aabb box = visible_bounds(&a);
    EXPECT_NEAR(box.min.y, 0.0f, 1e-5);
    EXPECT_NEAR(box.max.y, 5.2f, 1e-5);
    EXPECT_NEAR(box.min.x, -2.0f, 1e-5);
    EXPECT_NEAR(box.max.x, 2.0f, 1e-5);
}

TEST(AvatarBuild, FaceIsOnTheFrontUprightAndUnmirrored) {
    Avatar a;
    a.setup(0);
    tob::MeshInstance3D* face = nullptr;
    // The shared face material identifies the piece, so the test does not rely on where it sits in
    // the tree.
    each_instance(&a, [&](tob::MeshInstance3D* m) {
        if (m->material_override == Avatar::face_material("smile")) face = m;
    });
    ASSERT_TRUE(face);
    const glm::mat4 g = face->global_transform();
    const glm::vec3 centre(g[3]);
    EXPECT_NEAR(centre.y, 4.62f, 1e-5);
    EXPECT_LT(centre.z, -0.62f);
    const tob::Surface& s = face->mesh->surfaces.at(0);
    for (const tob::Vertex& v : s.vertices) {
        // A zero fourth component keeps the translation out of the turned normal. Facing -z means
        // facing the viewer in front.
        EXPECT_NEAR(glm::vec3(g * glm::vec4(v.normal, 0.0f)).z, -1.0f, 1e-5);
        // Seen from the front (looking toward +z), the picture's left edge is on +x and its top is up.
        const glm::vec3 p(g * glm::vec4(v.position, 1.0f));
        EXPECT_EQ(v.uv.x<0.5f, p.x> 0.0f);
        EXPECT_EQ(v.uv.y<0.5f, p.y> centre.y);
    }
}

TEST(AvatarBuild, NetLiesAlongTheFrontOfTheHandAndStartsHidden) {
    Avatar a;
    a.setup(0);
    ASSERT_TRUE(a.net());
    EXPECT_FALSE(a.net()->visible);
    // Taken while the net is still hidden, as the baseline for the reach check further down.
    const tob::Aabb body = visible_bounds(&a);
    a.set_tool(true);
    ASSERT_TRUE(a.net()->visible);
    // Child 0 is the handle and child 1 the hoop, so this test depends on the order in which the
    // net is assembled. The hoop's centre lies 0.8 beyond the handle's far end.
    const tob::Aabb handle = visible_bounds(a.net()->child(0));
    EXPECT_NEAR(handle.min.z, -3.2f, 1e-4);
    EXPECT_NEAR(handle.max.z, 0.0f, 1e-4);
    EXPECT_NEAR(handle.min.y, 2.1f, 1e-4);
    EXPECT_NEAR(handle.max.y, 2.3f, 1e-4);
    const glm::vec3 hoop = static_cast<tob::Node3D*>(a.net()->child(1))->global_position();
    EXPECT_NEAR(hoop.x, 1.5f, 1e-5);
    EXPECT_NEAR(hoop.z, -4.0f, 1e-5);
    // Shown, the net reaches out in front of the figure.
    EXPECT_LT(visible_bounds(&a).min.z, body.min.z - 3.0f);
    a.set_tool(false);
    EXPECT_FALSE(a.net()->visible);
}

// Character 4 has hair and a crown that character 0 lacks, so anything left from the first build
// would change the counts. A rebuild keeps the animation but hides the net, and set_tool() must
// then act on the new net.
TEST(AvatarBuild, RebuildLeavesOneFigureWithTheNetHidden) {
    Avatar fresh;
    fresh.setup(0);
    Avatar a;
    a.setup(4);
    a.set_tool(true);
    a.anim = Avatar::WALK;
    a.setup(0);
    EXPECT_EQ(instances(&a).size(), instances(&fresh).size());
    EXPECT_EQ(a.child_count(), fresh.child_count());
    EXPECT_FALSE(a.net()->visible);
    EXPECT_EQ(a.anim, Avatar::WALK);
    a.set_tool(true);
    EXPECT_TRUE(a.net()->visible);
}

// A request made before the build is not remembered: the net still starts hidden once setup()
// creates it.
TEST(AvatarBuild, ToolBeforeTheFirstBuildDoesNothing) {
    Avatar a;
    a.set_tool(true);
    EXPECT_EQ(a.child_count(), 0u);
    a.setup(3);
    EXPECT_FALSE(a.net()->visible);
}

TEST(AvatarBuild, SameCharacterSharesBodyMaterialsAndMeshes) {
    Avatar a, b;
    a.setup(1);
    b.setup(1);
    const auto ia = instances(&a), ib = instances(&b);
    ASSERT_EQ(ia.size(), ib.size());
    int own_meshes = 0, own_materials = 0;
    // Pieces are paired by their place in the walk, which is valid because both figures are the
    // same character; the size check above guards the indexing.
    for (size_t i = 0; i < ia.size(); ++i) {
        own_meshes += ia[i]->mesh != ib[i]->mesh;
        own_materials += ia[i]->material_override != ib[i]->material_override;
    }
    // Only the net's ring and bag, and the bag's see-through material, are made per build.
    EXPECT_EQ(own_meshes, 2);
    EXPECT_EQ(own_materials, 1);
    // Asking for the same colour again must return the very material the first piece uses, so body
    // materials are shared by colour.
    EXPECT_EQ(ia[0]->material_override, Avatar::body_material(glm::vec3(0x2f, 0x5d, 0x8c) / 255.0f));
    EXPECT_FLOAT_EQ(ia[0]->material_override->roughness, 0.55f);
}

TEST(AvatarBuild, PrincessHasLongHairBeforeTheCrown) {
    Avatar a;
    a.setup(4);
    const auto& on_head = a.head()->children();
    // Asking for a mesh of the same size returns the shared handle, so these two serve as keys for
    // finding the pieces. The loop keeps the first match of each, and -1 means not found.
    const tob::MeshRef hair_top = Avatar::box_mesh({1.4f, 0.34f, 1.4f});
    const tob::MeshRef crown_ring = Avatar::cylinder_mesh(0.5f, 0.32f);
    int hair = -1, crown = -1;
    for (size_t i = 0; i < on_head.size(); ++i) {
        auto* m = dynamic_cast<tob::MeshInstance3D*>(on_head[i].get());
        if (m && m->mesh == hair_top && hair < 0) hair = static_cast<int>(i);
        if (m && m->mesh == crown_ring && crown < 0) crown = static_cast<int>(i);
    }
    ASSERT_GE(hair, 0);
    EXPECT_GT(crown, hair);
    // Head, face, four pieces of hair, the crown's ring and five points.
    EXPECT_EQ(on_head.size(), 2u + 4u + 6u);
}

// True when the boxes overlap or lie within the gap on all three axes at once. With a gap of 0.01,
// a box ending at 1.0 and another starting at 1.005 touch on that axis.
bool touches(const tob::Aabb& a, const tob::Aabb& b, float gap) {
    return glm::all(glm::lessThanEqual(a.min, b.max + gap)) &&
           glm::all(glm::lessThanEqual(b.min, a.max + gap));
}

TEST(AvatarBuild, NoHatPieceFloatsFreeOfTheHead) {
    for (int ch = 0; ch < 8; ++ch) {
        Avatar a;
        a.setup(ch);
        // Every piece on the head touches the head or another piece on it (the crown rests on the hair).
        std::vector<tob::Aabb> pieces;
        // One box per direct child, in world space, covering whatever hangs below it as well.
        for (auto& c : a.head()->children()) pieces.push_back(visible_bounds(c.get()));
        // Piece 0 is the head and piece 1 the face, so the hat and hair begin at 2. The face is
        // not accepted as a support, and neither is the piece itself, which would trivially touch
        // its own box.
        for (size_t i = 2; i < pieces.size(); ++i) {
            bool held = false;
            for (size_t j = 0; j < pieces.size() && !held; ++j)
                held = j != i && j != 1 && touches(pieces[i], pieces[j], 0.01f);
            EXPECT_TRUE(held) << "character " << ch << " piece " << i;
            EXPECT_LT(pieces[i].max.y, 4.0f + 2.3f) << "character " << ch << " piece " << i;
        }
    }
}

}  // namespace
