#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/tree.h"
#include "engine/frame/frame_drawer.h"
#include "engine/platform/app.h"
#include "engine/render/environment.h"
#include "engine/render/scene.h"
#include "engine/render/viewport3d.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_root.h"
#include "render_gl_fixture.h"

using namespace tob;
using namespace tob::testing;

namespace {

// A window with GL on the offscreen driver; why not, where there can be none.
std::string open_offscreen(App& app, glm::ivec2 size) {
#if defined(__SANITIZE_ADDRESS__)
    return "Mesa's driver leaks under LeakSanitizer";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!app.open({"test", size}) || !app.has_gl()) return "no GL context here";
    return {};
}

TEST(FrameDrawer, WithoutGlNothingIsHookedAndTheAppRunsOn) {
    Tree tree;
    App app(tree, {});
    UiRoot ui(tree);
    EXPECT_EQ(FrameDrawer::attach(app, ui), nullptr);
    EXPECT_FALSE(app.draw);
    EXPECT_TRUE(app.frame());
}

// The composed frame: the 3D world, the interface above it, and an embedded view shown by it.
TEST(FrameDrawer, DrawsTheWorldThenTheInterfaceWithAnEmbeddedViewInside) {
    Tree tree;
    App app(tree, {});
    if (const std::string why = open_offscreen(app, {320, 180}); !why.empty()) GTEST_SKIP() << why;
    UiRoot ui(tree);
    auto drawer = FrameDrawer::attach(app, ui);
    ASSERT_NE(drawer, nullptr);

    auto* env = tree.root()->add<WorldEnvironment>();
    env->background = Background::Color;
    env->background_color = {0, 0, 1};
    tree.root()->add<Camera3D>()->make_current();

    // The preview: a green box filling the middle of a transparent view.
    auto* vp = tree.root()->add<Viewport3D>(glm::ivec2(64, 64));
    auto green = std::make_shared<Material>();
    green->albedo = {0, 1, 0, 1};
    green->unshaded = true;
    vp->add<MeshInstance3D>(box_mesh({1, 1, 1}, green))->position = {0, 0, -3};
    vp->add<Camera3D>()->make_current();

    auto* layer = tree.root()->add<UiLayer>();
    auto* red = layer->root()->add<ColorRect>(glm::vec4(1, 0, 0, 1));
    red->set_position({0, 0});
    red->set_size({640, 360});
    auto* preview = layer->root()->add<TextureRect>();
    preview->texture = vp->texture();
    preview->set_position({640, 360});
    preview->set_size({640, 360});

    app.frame();
    const Image img = Renderer::read_window({320, 180});
    // Canvas scale 0.25: the red rectangle covers the top-left quarter of the window.
    EXPECT_TRUE(near_colour(img.get_pixel(40, 40), {1, 0, 0}));
    EXPECT_TRUE(near_colour(img.get_pixel(200, 40), {0, 0, 1}));
    // The preview's middle shows its box; its transparent corners let the world through.
    EXPECT_TRUE(near_colour(img.get_pixel(240, 135), {0, 1, 0}));
    EXPECT_TRUE(near_colour(img.get_pixel(165, 95), {0, 0, 1}));
    EXPECT_EQ(drawer->renderer().stats().viewports, 1);
    // The main world does not draw the preview's box: it would stand right in front of its camera.
    EXPECT_TRUE(near_colour(img.get_pixel(175, 70), {0, 0, 1}));
    EXPECT_EQ(drawer->renderer().stats().instances, 1);
}

// The offscreen driver's swap waits for nothing: without a wait of our own its rasteriser would
// queue frame after frame. When a frame starts drawing, the one before must already be finished.
TEST(AppFrames, OnADriverThatDoesNotWaitTheNextFrameStartsAfterThePreviousOneIsDone) {
    Tree tree;
    App app(tree, {});
    if (const std::string why = open_offscreen(app, {1280, 720}); !why.empty()) GTEST_SKIP() << why;
    GLsync last = nullptr;
    int unfinished = 0;
    app.draw = [&] {
        if (last) {
            unfinished += glClientWaitSync(last, 0, 0) == GL_TIMEOUT_EXPIRED;
            glDeleteSync(last);
        }
        // Enough fill for the rasteriser to be still busy when the next frame comes.
        glViewport(0, 0, 1280, 720);
        for (int i = 0; i < 60; ++i) {
            glClearColor(float(i % 2), 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        last = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    };
    for (int i = 0; i < 10; ++i) app.frame();
    if (last) glDeleteSync(last);
    EXPECT_EQ(unfinished, 0);
}

}  // namespace
