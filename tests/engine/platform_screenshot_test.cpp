/*
 * Draws one frame with a known picture into an offscreen window, asks the app for a screenshot of
 * it and decodes the PNG again to check size and row order. The request only registers a path and
 * a callback, and the file is there once frame() returns.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/platform/app.h"

using namespace tob;

namespace {

// The offscreen driver gives a software GL context without a display.
TEST(Screenshot, WritesTheDrawnFrameTopRowFirst) {
    // Has to come before app.open, because SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Tree tree;
    FakeClock clock;
    App app(tree, {}, &clock);
    app.open({"Tobbelin", {64, 48}});
    if (!app.has_gl()) GTEST_SKIP() << "no GL context on this machine";
    const glm::ivec2 size = app.window_size();
    // Red below, a blue band along the top edge.
    app.draw = [&] {
        glViewport(0, 0, size.x, size.y);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so this is the top band: in a window 48 high, rows 44 to
        // 47.
        glScissor(0, size.y - 4, size.x, 4);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    // Into a folder that does not exist yet: it is made.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tob_screenshot_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const auto path = folder / "shots" / "frame.png";
    int written = 0;
    app.request_screenshot(path.string(), [&](bool ok) { written += ok ? 1 : 0; });
    app.frame();
    EXPECT_EQ(written, 1);

    int w = 0, h = 0, n = 0;
    // The last argument forces three channels, which the index arithmetic in at() relies on.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG written";
    EXPECT_EQ(w, size.x);
    EXPECT_EQ(h, size.y);
    auto at = [&](int x, int y) {
        return glm::ivec3(px[(y * w + x) * 3], px[(y * w + x) * 3 + 1], px[(y * w + x) * 3 + 2]);
    };
    // Row 1 lies in the four blue rows; a picture written bottom row first would be red here.
    EXPECT_EQ(at(w / 2, 1), glm::ivec3(0, 0, 255));
    EXPECT_EQ(at(w / 2, h - 2), glm::ivec3(255, 0, 0));
    stbi_image_free(px);
    std::filesystem::remove_all(folder);
}

}  // namespace
