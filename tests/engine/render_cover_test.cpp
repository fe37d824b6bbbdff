// A world behind a ViewCover: the cover shows while the renderer gets the world ready, a piece a
// frame, and the first frame shown after it does none of that work. GL tests, skipped where no GL
// context can be made.
#include <glm/gtc/constants.hpp>

#include "engine/render/environment.h"
#include "engine/render/scene.h"
#include "engine/render/view_cover.h"
#include "render_gl_fixture.h"

using namespace tob;
using namespace tob::testing;

namespace {

// Far enough apart that a pixel tells cover, ground and a blend of the two from each other.
constexpr glm::vec3 COVER{0.1f, 0.2f, 0.3f};
constexpr glm::vec3 GROUND{0.9f, 0.6f, 0.2f};

// A static level of every kind of material, lit by a shadowing sun, with one of its kinds behind
// the camera.
class RenderCover : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // Without a renderer there is nothing to draw with, so the scene is not built and the
        // pointers below stay null.
        if (!renderer) return;
        auto* env = tree->root()->add<WorldEnvironment>();
        env->background = Background::Sky;
        auto* sun = tree->root()->add<DirectionalLight3D>();
        sun->rotation = {glm::radians(-60.0f), glm::radians(30.0f), 0.0f};
        sun->shadow_enabled = true;
        level = tree->root()->add<Node3D>();
        level->is_static = true;
        auto flat = std::make_shared<Material>();
        flat->albedo = glm::vec4(GROUND, 1.0f);
        // Unshaded, so that sun and shadow leave the ground's colour exactly GROUND for the pixel
        // checks.
        flat->unshaded = true;
        put({0, -0.5f, -10}, {40, 1, 40}, flat);
        put({-3, 1, -12}, {2, 2, 2}, colour_material({0.2f, 0.7f, 0.3f, 1}));
        auto cut = std::make_shared<Material>();
        auto picture = std::make_shared<Image>(2, 2);
        picture->set_pixel(0, 0, {1, 1, 1, 1});
        cut->texture = picture;
        cut->transparency = Transparency::AlphaCut;
        put({3, 1, -12}, {2, 2, 2}, cut);
        auto glass = std::make_shared<Material>();
        glass->albedo = {0.5f, 0.5f, 1.0f, 0.5f};
        glass->transparency = Transparency::AlphaBlend;
        glass->two_sided = true;
        put({0, 1, -8}, {1, 1, 1}, glass);
        auto behind = std::make_shared<Material>();
        behind->two_sided = true;
        // The camera at the origin looks along -z, so this box at z = 10 is out of view. Its
        // opaque two-sided material occurs nowhere else in the level, so it needs a draw state
        // that the first view does not use.
        put({0, 1, 10}, {2, 2, 2}, behind);
        cam = tree->root()->add<Camera3D>();
        cam->position = {0, 3, 0};
        cam->make_current();
        cover = tree->root()->add<ViewCover>();
        cover->color = COVER;
    }
    void put(glm::vec3 at, glm::vec3 size, MaterialRef m) {
        level->add<MeshInstance3D>(box_mesh(size, std::move(m)))->position = at;
    }
    Image frame() {
        renderer->draw(FrameDesc{tree->root(), SIZE});
        return Renderer::read_window(SIZE);
    }
    // Close to the bottom edge in the middle, where the camera, 3 above the ground and looking
    // level, sees the ground in front of it.
    glm::vec4 ground_pixel(const Image& img) const { return img.get_pixel(SIZE.x / 2, SIZE.y - 4); }

    Node3D* level = nullptr;
    Camera3D* cam = nullptr;
    ViewCover* cover = nullptr;
};

TEST_F(RenderCover, TheFirstFrameShownDoesNoFirstTimeWorkAndTheCoverHidesTheWorkBeforeIt) {
    struct Case {
        bool covered;
        bool first_time_work;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.covered ? "covered" : "drawn at once");
        // A new renderer for each case, so that nothing built in the case before can hide
        // first-time work.
        renderer = Renderer::create();
        ASSERT_TRUE(renderer);
        if (c.covered) {
            cover->cover();
            int frames = 0;
            // Drawing is what moves the work forward; the limit of 30 keeps a world that never
            // gets ready from hanging the test.
            for (; !cover->world_ready() && frames < 30; ++frames) {
                const Image img = frame();
                EXPECT_TRUE(near_colour(ground_pixel(img), COVER));
                EXPECT_TRUE(near_colour(img.get_pixel(SIZE.x / 2, 2), COVER));
                EXPECT_LE(renderer->stats().static_shadow_redraws, 1) << "one square a frame";
            }
            EXPECT_TRUE(cover->world_ready());
            EXPECT_GE(frames, 3) << "the work is spread over frames";
            // Long enough to finish the whole fade in one step, so the next frame shows the bare
            // world.
            tree->step(1.0);
            EXPECT_EQ(cover->opacity(), 0.0f);
        }
        const Image shown = frame();
        EXPECT_TRUE(near_colour(ground_pixel(shown), GROUND));
        const RenderStats& s = renderer->stats();
        EXPECT_EQ(s.programs_built > 0, c.first_time_work);
        EXPECT_EQ(s.new_draw_states > 0, c.first_time_work);
        EXPECT_EQ(s.mesh_uploads > 0, c.first_time_work);
        // Drawn at once, both shadow squares are redrawn in the first frame; behind the cover they
        // were done earlier, at most one a frame.
        EXPECT_EQ(s.static_shadow_redraws, c.first_time_work ? 2 : 0);

        // What was out of view was got ready too.
        cam->rotation.y = glm::pi<float>();
        // A step of no time, so neither the cover nor its fade moves on.
        tree->step(0.0);
        frame();
        EXPECT_EQ(renderer->stats().new_draw_states > 0, c.first_time_work);
        // Turned back, so that the next case starts from the same view.
        cam->rotation.y = 0.0f;
        tree->step(0.0);
    }
}

TEST_F(RenderCover, TheViewFadesInFromTheCoverOnceReady) {
    cover->fade_seconds = 0.4;
    cover->cover();
    tree->step(1.0);
    EXPECT_EQ(cover->opacity(), 1.0f) << "it holds until the renderer says the world is ready";
    // Only frames are drawn here and no time is stepped, so the fade has not begun when the world
    // gets ready.
    for (int i = 0; i < 30 && !cover->world_ready(); ++i) frame();
    ASSERT_TRUE(cover->world_ready());
    tree->step(0.1);
    // 0.1 of 0.4 seconds is a quarter of the fade, which leaves 0.75 of the cover. The red
    // channel, for one, should be 0.9 * 0.25 + 0.1 * 0.75 = 0.3.
    EXPECT_FLOAT_EQ(cover->opacity(), 0.75f);
    const glm::vec4 fading = ground_pixel(frame());
    EXPECT_TRUE(near_colour(fading, GROUND * 0.25f + COVER * 0.75f, 4.0f / 255.0f));
    // Together with the 0.1 before, this completes the 0.4 seconds.
    tree->step(0.3);
    EXPECT_EQ(cover->opacity(), 0.0f);
    EXPECT_TRUE(near_colour(ground_pixel(frame()), GROUND));
}

// No GL needed: nothing here is drawn.
TEST(ViewCover, AWorldThatNeverGetsReadyIsShownAfterTheLongestCover) {
    ViewCover cover;
    cover.longest_cover_seconds = 1.0;
    cover.fade_seconds = 1.2;
    cover.cover();
    cover.process(0.6);
    EXPECT_EQ(cover.opacity(), 1.0f);
    EXPECT_FALSE(cover.world_ready());
    // The waits add up to 1.2, past the limit of 1.0. The whole step that crosses it counts
    // towards the fade: 0.6 / 1.2 = 0.5, not just the 0.2 beyond the limit.
    cover.process(0.6);
    EXPECT_TRUE(cover.world_ready());
    EXPECT_FLOAT_EQ(cover.opacity(), 0.5f) << "and it fades in from there";
    cover.cover();
    EXPECT_EQ(cover.opacity(), 1.0f) << "covering again starts the wait anew";
    cover.process(0.6);
    // 0.6 is below the limit again; had the earlier wait been carried over, the world would count
    // as ready here.
    EXPECT_FALSE(cover.world_ready());
}

}  // namespace
