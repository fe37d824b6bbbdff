/*
 * Checks how a pawn swaps its avatar for a prop model and how form, role and viewer decide what
 * its name label shows. Tests build a visual under a tree's root, change it through its setters
 * and read the child nodes directly. Inside a tree a dropped model stays a child until the frame
 * ends, so the tests step the tree before counting children after a release. The label depends on
 * the order of calls: a role change overwrites its alpha, and update_label has to follow.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/tree.h"
#include "game/catalog/props.h"
#include "game/pawns/pawn_visual.h"

using game::PawnVisual;

namespace {

using game::HIDER;
using game::SEEKER;

struct PawnVisualTest : ::testing::Test {
    tob::Tree tree;
    // The tree owns the visual, so the returned pointer is good for as long as the fixture lives.
    PawnVisual* make(bool with_label = true) {
        auto* v = tree.root()->add<PawnVisual>();
        v->setup(3, "철수", with_label);
        return v;
    }
    // Skips models already queued for deletion, so it gives the number that count as present even
    // before the frame ends. The avatar does not add to it.
    static int props_shown(const PawnVisual* v) {
        int n = 0;
        for (auto& c : v->children())
            if (auto* m = dynamic_cast<tob::MeshInstance3D*>(c.get()); m && !m->is_queued_for_deletion()) ++n;
        return n;
    }
};

TEST_F(PawnVisualTest, FreshVisualShowsAHiderWithItsName) {
    PawnVisual* v = make();
    ASSERT_TRUE(v->avatar);
    EXPECT_TRUE(v->avatar->built());
    EXPECT_TRUE(v->avatar->visible);
    EXPECT_FALSE(v->avatar->net()->visible);
    // Form -1 stands for the avatar; other values pick a prop.
    EXPECT_EQ(v->form, -1);
    EXPECT_EQ(v->role, HIDER);
    ASSERT_TRUE(v->label);
    EXPECT_EQ(v->label->text, "철수");
    EXPECT_EQ(v->label->font_size, 56);
    EXPECT_EQ(v->label->outline_size, 12);
    EXPECT_FLOAT_EQ(v->label->pixel_size, 0.012f);
    EXPECT_TRUE(v->label->no_depth_test);
    EXPECT_TRUE(v->label->billboard);
    EXPECT_FLOAT_EQ(v->label->position.y, 6.3f);
    EXPECT_EQ(v->label->modulate, glm::vec4(0.6f, 0.85f, 1.0f, 1.0f));
}

TEST_F(PawnVisualTest, NoLabelWhenNotAskedAndLabelCallsAreHarmless) {
    PawnVisual* v = make(false);
    EXPECT_FALSE(v->label);
    v->set_role(SEEKER);
    v->set_form(5);
    v->update_label(HIDER);
    // The avatar and the prop model; a label would make it three.
    EXPECT_EQ(v->child_count(), 2u);
}

TEST_F(PawnVisualTest, SameFormTwiceMakesOneModel) {
    PawnVisual* v = make();
    v->set_form(5);
    tob::MeshInstance3D* first = v->prop;
    v->set_form(5);
    // Comparing pointers shows that the model was kept, not rebuilt with the same mesh.
    EXPECT_EQ(v->prop, first);
    EXPECT_EQ(props_shown(v), 1);
    EXPECT_EQ(v->prop->mesh, game::props::mesh(5));
    EXPECT_FALSE(v->avatar->visible);
}

TEST_F(PawnVisualTest, BackToTheAvatarReleasesTheModelAtTheFrameEnd) {
    PawnVisual* v = make();
    v->set_form(5);
    v->set_form(-1);
    // The pointer is cleared at once, although the node itself goes only at the end of the frame.
    // After the step the avatar and the label are left.
    EXPECT_EQ(v->prop, nullptr);
    EXPECT_TRUE(v->avatar->visible);
    EXPECT_EQ(props_shown(v), 0);
    tree.step(1.0 / 60);
    EXPECT_EQ(v->child_count(), 2u);
}

TEST_F(PawnVisualTest, AnotherFormReplacesTheModel) {
    PawnVisual* v = make();
    v->set_form(5);
    v->set_form(9);
    tree.step(1.0 / 60);
    EXPECT_EQ(props_shown(v), 1);
    EXPECT_EQ(v->prop->mesh, game::props::mesh(9));
}

TEST_F(PawnVisualTest, AvatarFormOnAFreshVisualChangesNothing) {
    PawnVisual* v = make();
    const size_t children = v->child_count();
    v->set_form(-1);
    EXPECT_EQ(v->child_count(), children);
    EXPECT_TRUE(v->avatar->visible);
}

TEST_F(PawnVisualTest, ModelIsMadeAlreadyTurned) {
    PawnVisual* v = make();
    // The yaw is set before any model exists, so set_form has to hand the current yaw to the model
    // it makes. Otherwise a pawn would snap to yaw 0 on disguising.
    v->set_yaw(1.0f);
    EXPECT_FLOAT_EQ(v->avatar->rotation.y, 1.0f);
    v->set_form(7);
    EXPECT_FLOAT_EQ(v->prop->rotation.y, 1.0f);
    v->set_yaw(-2.0f);
    EXPECT_FLOAT_EQ(v->prop->rotation.y, -2.0f);
    EXPECT_FLOAT_EQ(v->avatar->rotation.y, -2.0f);
    EXPECT_FLOAT_EQ(v->yaw(), -2.0f);
    // The visual itself never turns, so its label stays over the pawn's origin.
    EXPECT_EQ(v->rotation, glm::vec3(0.0f));
}

TEST_F(PawnVisualTest, SeekerCarriesTheNetEvenInDisguise) {
    PawnVisual* v = make();
    v->set_form(5);
    v->set_role(SEEKER);
    EXPECT_TRUE(v->avatar->net()->visible);
    // The net's own flag is on, but the avatar above it is hidden by the disguise. Dropping the
    // disguise brings the net into view without another set_role.
    EXPECT_FALSE(v->avatar->net()->is_visible_in_tree());
    v->set_form(-1);
    EXPECT_TRUE(v->avatar->net()->is_visible_in_tree());
    v->set_role(HIDER);
    EXPECT_FALSE(v->avatar->net()->visible);
}

TEST_F(PawnVisualTest, AnimationReachesTheAvatar) {
    PawnVisual* v = make();
    v->set_anim(game::Avatar::WALK);
    EXPECT_EQ(v->avatar->anim, game::Avatar::WALK);
}

TEST_F(PawnVisualTest, LabelRule) {
    struct Case {
        int form;
        int role;
        int viewer;
        bool shown;
        float height;
        float alpha;
        glm::vec3 tint;
    };
    const glm::vec3 hider_tint(0.6f, 0.85f, 1.0f), seeker_tint(1.0f, 0.55f, 0.5f);
    const float big_box_top = game::props::size(game::props::BIG_BOX).y;
    // The heights in the table rest on this size: a box 5.0 tall has its label at 6.4, which is
    // 1.4 above its top.
    ASSERT_FLOAT_EQ(big_box_top, 5.0f);
    const Case cases[] = {
        {game::props::BIG_BOX, HIDER, HIDER, true, 6.4f, 0.55f, hider_tint},
        {game::props::BIG_BOX, HIDER, SEEKER, false, 6.4f, 0.55f, hider_tint},
        {game::props::BIG_BOX, SEEKER, HIDER, false, 6.4f, 0.55f, seeker_tint},
        {game::props::BIG_BOX, SEEKER, SEEKER, false, 6.4f, 0.55f, seeker_tint},
        {game::props::FRIDGE, HIDER, HIDER, true, 10.4f, 0.55f, hider_tint},
        {-1, HIDER, HIDER, true, 6.3f, 1.0f, hider_tint},
        {-1, HIDER, SEEKER, true, 6.3f, 1.0f, hider_tint},
        {-1, SEEKER, HIDER, true, 6.3f, 1.0f, seeker_tint},
        {-1, SEEKER, SEEKER, true, 6.3f, 1.0f, seeker_tint},
    };
    // A disguised pawn's name is shown only when pawn and viewer are both hiders, and then at
    // alpha 0.55. Without a disguise everyone sees it at full alpha. The tint follows the pawn's
    // role, not the viewer's.
    for (const Case& c : cases) {
        PawnVisual* v = make();
        v->set_form(c.form);
        v->set_role(c.role);
        v->update_label(c.viewer);
        const std::string what = "form " + std::to_string(c.form) + " role " + std::to_string(c.role) +
                                 " viewer " + std::to_string(c.viewer);
        EXPECT_EQ(v->label->visible, c.shown) << what;
        // The height matters only for a label that is shown; alpha and tint are checked either
        // way.
        if (c.shown) {
            EXPECT_NEAR(v->label->position.y, c.height, 1e-5) << what;
        }
        EXPECT_NEAR(v->label->modulate.a, c.alpha, 1e-6) << what;
        EXPECT_EQ(glm::vec3(v->label->modulate), c.tint) << what;
    }
}

TEST_F(PawnVisualTest, UndisguisingRestoresTheNameForEveryViewer) {
    PawnVisual* v = make();
    v->set_form(game::props::BIG_BOX);
    v->update_label(SEEKER);
    EXPECT_FALSE(v->label->visible);
    v->set_form(-1);
    // update_label must set visibility, height and alpha again each time, or the values left from
    // the disguise would stay.
    for (int viewer : {HIDER, SEEKER}) {
        v->update_label(viewer);
        EXPECT_TRUE(v->label->visible);
        EXPECT_FLOAT_EQ(v->label->position.y, 6.3f);
        EXPECT_FLOAT_EQ(v->label->modulate.a, 1.0f);
    }
}

TEST_F(PawnVisualTest, RoleResetsTheAlphaUntilTheNextLabelUpdate) {
    PawnVisual* v = make();
    v->set_form(game::props::BIG_BOX);
    v->update_label(HIDER);
    EXPECT_FLOAT_EQ(v->label->modulate.a, 0.55f);
    // set_role writes the whole colour, alpha included, even when the role is unchanged. Here 0.55
    // becomes 1.0 until update_label puts it back.
    v->set_role(HIDER);
    EXPECT_FLOAT_EQ(v->label->modulate.a, 1.0f);
    v->update_label(HIDER);
    EXPECT_FLOAT_EQ(v->label->modulate.a, 0.55f);
}

TEST(PawnVisualOutsideATree, ReleasedModelGoesAtOnce) {
    PawnVisual v;
    v.setup(0, "a", false);
    v.set_form(5);
    v.set_form(-1);
    // With no tree there is no frame end to wait for, so the model is gone at once and only the
    // avatar remains.
    EXPECT_EQ(v.child_count(), 1u);
}

}  // namespace
