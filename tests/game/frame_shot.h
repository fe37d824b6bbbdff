#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/screenshot.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_root.h"

// Draws `world` with the interface of `ui` over it into the window, as the program's frame does,
// and reads the picture back. With TOB_UI_SHOTS set to a directory it is also written there as
// `name`_WxH.png.
inline tob::Image draw_frame(tob::Renderer& renderer, tob::UiRoot& ui, tob::Node* world, glm::ivec2 size,
                             const std::string& name) {
    ui.update();
    tob::Canvas canvas;
    ui.draw(canvas);
    tob::FrameDesc f;
    f.world = world;
    f.size = size;
    f.overlays = {&canvas};
    f.canvas_scale = ui.scale();
    renderer.draw(f);
    if (const char* dir = std::getenv("TOB_UI_SHOTS")) {
        std::filesystem::create_directories(dir);
        const std::string file = std::string(dir) + "/" + name + "_" + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + ".png";
        EXPECT_TRUE(tob::save_screenshot(file, size.x, size.y)) << file;
    }
    return tob::Renderer::read_window(size);
}
