// Draws the interface screens through the real renderer and checks what lands on screen. With
// TOB_UI_SHOTS set to a directory, every picture is also written there as PNG for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/platform/screenshot.h"
#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_root.h"
#include "frame_shot.h"
#include "game/catalog/chars.h"
#include "game/colour.h"
#include "game/profile/options.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/menu.h"
#include "game/ui/menu_preview.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/touch_controls.h"
#include "game/ui/ui.h"
#include "peers.h"

using namespace game;

namespace {

// Stands in for network discovery: starting and stopping do nothing, and the same four hosts are
// there from the first call. The join dialog therefore has rows to draw without any network.
class ListedHosts : public HostFinder {
  public:
    void start_discovery() override {}
    void stop_discovery() override {}
    std::vector<FoundHost> found_hosts() const override {
        return {{"192.168.0.5", "민수", 3},
                {"192.168.0.23", "지우", 6},
                {"192.168.0.40", "?", 1},
                {"192.168.0.41", "하늘", 2}};
    }
};

struct Shot {
    tob::Image picture;
    glm::ivec2 size;
    // Takes fractions of the picture, so one probe fits every window size: 0.5 is column 640 at a
    // width of 1280 and 960 at 1920. Fractions must stay below 1, as 1.0 would name the column or
    // row just past the last. Alpha is dropped.
    glm::vec3 at(float fx, float fy) const {
        return glm::vec3(picture.get_pixel(int(fx * float(size.x)), int(fy * float(size.y))));
    }
};

// Gives each test a GL context, a renderer and a menu on an in-memory network, once per window
// size. Tests open what they want to see on the menu, call shoot() and probe the picture.
class UiRender : public ::testing::TestWithParam<glm::ivec2> {
  protected:
    void SetUp() override {
        std::string why;
        size = GetParam();
        gl = tob::HeadlessGl::create(size, &why);
        // Skipping here leaves out the test body, but TearDown() still runs, which is why it
        // checks whether the menu was ever made.
        if (!gl) GTEST_SKIP() << "no GL context here (" << why << ")";
        renderer = tob::Renderer::create(&why);
        ASSERT_TRUE(renderer) << why;
        ui.set_window_size(size);
        // Filled in before the menu is built. Character 1 is also the one whose colour the preview
        // test searches for.
        profile.name = "민수";
        profile.character = 1;
        menu = tree.root()->add<Menu>(Services{.net = *net,
                                               .game = *game,
                                               .profile = profile,
                                               .sfx = &sfx,
                                               .finder = &hosts,
                                               .options = &options});
    }
    void TearDown() override {
        // queue_free() leaves the removal to the next tree step, so an empty step follows. The
        // menu must go while the GL context still exists, then the renderer, and the context last.
        if (menu) menu->queue_free();
        tree.step(0.0);
        renderer.reset();
        gl.reset();
    }

    // The order matters: step the tree, lay it out, and only then measure the preview. Its size in
    // canvas units times the scale gives the pixels it covers, and the 3D view is set to just that
    // size before drawing.
    Shot shoot(const std::string& name) {
        tree.step(1.0 / 60);
        ui.update();
        glm::vec2 shown = menu->preview_rect()->size() * ui.scale();
        menu->preview_view()->set_size(glm::ivec2(glm::round(shown)));
        return {draw_frame(*renderer, ui, tree.root(), size, name), size};
    }

    // Members are initialised in the order they are declared, and later ones use earlier ones: the
    // network needs the clock, the profile and options need the directory, and Net and Game need
    // the tree, network and profile. Keep that order when adding one.
    glm::ivec2 size;
    std::unique_ptr<tob::HeadlessGl> gl;
    std::unique_ptr<tob::Renderer> renderer;
    tob::FakeClock clock;
    tob::MemoryNetwork network{clock};
    testpeers::TempDir dir;
    tob::Tree tree;
    tob::UiRoot ui{tree};
    Profile profile{dir.path};
    Net* net = tree.root()->add<Net>(network, clock, profile);
    Game* game = tree.root()->add<Game>(*net);
    Sfx sfx;
    ListedHosts hosts;
    OptionsStore options{dir.path};
    Menu* menu = nullptr;
};

// The tolerance holds for each channel on its own; the default 0.06 is about 15 steps of 255.
bool near(glm::vec3 a, glm::vec3 b, float tol = 0.06f) {
    glm::vec3 d = glm::abs(a - b);
    return d.r <= tol && d.g <= tol && d.b <= tol;
}

}  // namespace

TEST_P(UiRender, MenuShowsGradientPreviewAndTitle) {
    Shot s = shoot("menu");
    // The gradient runs from 16324f at the top-left to 2e6b4f toward the bottom.
    EXPECT_TRUE(near(s.at(0.005f, 0.005f), colours::hex("16324f"))) << glm::to_string(s.at(0.005f, 0.005f));
    EXPECT_TRUE(near(s.at(0.1f, 0.995f), colours::hex("2e6b4f"), 0.1f));
    // The podium's yellow sits under the avatar in the right part.
    bool podium = false, avatar = false;
    // Walks down a column through the right part of the picture, and one matching sample is
    // enough. This way the check does not depend on the exact height at which the podium or avatar
    // is drawn.
    for (float y = 0.5f; y < 0.95f; y += 0.01f) {
        glm::vec3 c = s.at(0.78f, y);
        podium = podium || (c.r > 0.5f && c.g > 0.35f && c.b < 0.25f);
    }
    glm::vec3 torso = glm::vec3(chars::color(1));
    for (float y = 0.2f; y < 0.7f; y += 0.01f) avatar = avatar || near(s.at(0.78f, y), torso, 0.25f);
    EXPECT_TRUE(podium);
    EXPECT_TRUE(avatar);
}

TEST_P(UiRender, DialogsDimTheMenuUnderTheirPanels) {
    // The undimmed colour at the left edge is the reference. Under a dialog, green at the same
    // point must fall below 60% of it, so 0.35 would have to drop under 0.21.
    glm::vec3 open_corner = shoot("menu").at(0.01f, 0.5f);
    menu->open_join();
    Shot join = shoot("join_dialog");
    EXPECT_LT(join.at(0.01f, 0.5f).g, open_corner.g * 0.6f);
    // The list shows the found hosts in the kit's green.
    bool green = false;
    // Steps of 0.005 are 3.6 rows at a height of 720 and 5.4 at 1080, fine enough not to step over
    // a list row.
    for (float y = 0.2f; y < 0.6f; y += 0.005f) {
        glm::vec3 c = join.at(0.5f, y);
        green = green || (c.g > 0.45f && c.r < 0.15f && c.b > 0.25f && c.b < 0.45f);
    }
    EXPECT_TRUE(green);
    // Closed first, so that the dimming measured next comes from the bot dialog alone.
    menu->close_join();
    menu->on_host();
    Shot bots = shoot("bot_dialog");
    EXPECT_LT(bots.at(0.01f, 0.5f).g, open_corner.g * 0.6f);
}

TEST_P(UiRender, TheSettingsDialogDimsTheMenuAndShowsTheChosenQuality) {
    glm::vec3 open_corner = shoot("menu").at(0.01f, 0.5f);
    // Goes through the button's signal, so the wiring from button to dialog is tested too.
    menu->settings_btn->pressed.emit();
    Shot s = shoot("settings_dialog");
    EXPECT_LT(s.at(0.01f, 0.5f).g, open_corner.g * 0.6f);
    // "보통", the current quality, in the kit's green.
    tob::Button* medium = menu->settings->widgets().quality[1];
    // Picks a point 8 units in from the button's left edge at half its height. Multiplying by the
    // scale turns canvas units into pixels, and dividing by the window size gives the fractions
    // at() expects.
    const glm::vec2 c =
        (medium->global_position() + glm::vec2(8.0f, medium->size().y * 0.5f)) * ui.scale() / glm::vec2(size);
    EXPECT_TRUE(near(s.at(c.x, c.y), glm::vec3(0.0f, 0.62f, 0.38f), 0.08f)) << glm::to_string(s.at(c.x, c.y));

    // A pad's pick wears a ring just outside the button.
    ui.update();
    // Two steps down should land on the mute button. The assertion after the loop stops the test
    // if the order of the rows changes, before a ring is looked for in the wrong place.
    for (tob::PadButton b : {tob::PadButton::DpadDown, tob::PadButton::DpadDown}) {
        tob::InputEvent e;
        e.type = tob::InputEvent::Type::PadDown;
        e.pad_button = b;
        ui.input(e);
    }
    tob::Button* mute = menu->settings->widgets().mute;
    ASSERT_TRUE(mute->has_pad_focus());
    Shot picked = shoot("settings_dialog_pad");
    // The point lies 2.5 units above the button's top edge, so it hits the ring and not the
    // button. The earlier picture must be dark at the same point, which shows that the ring came
    // with the pad's focus.
    const glm::vec2 ring =
        (mute->global_position() + glm::vec2(mute->size().x * 0.5f, -2.5f)) * ui.scale() / glm::vec2(size);
    EXPECT_GT(picked.at(ring.x, ring.y).r, 0.8f) << glm::to_string(picked.at(ring.x, ring.y));
    EXPECT_LT(s.at(ring.x, ring.y).r, 0.3f);
}

TEST_P(UiRender, TouchControlsDrawOverTheScreen) {
    auto* layer = tree.root()->add<tob::UiLayer>(5);
    layer->root()->theme = ui::theme();
    auto* touch = layer->root()->add<TouchControls>(true);
    touch->action_text = "변신|의자";
    tob::InputEvent e;
    e.type = tob::InputEvent::Type::TouchDown;
    // Input events carry window pixels, so the canvas point (150, 600) is multiplied by the scale.
    e.pos = glm::vec2(150, 600) * ui.scale();
    touch->input(e, ui.scale());
    Shot s = shoot("touch_controls");
    glm::vec2 canvas = ui.canvas_size();
    glm::vec2 act = touch->action_center() / canvas;
    // Looks 80 canvas units below the button's centre; dividing by the canvas height turns that
    // into a fraction of the picture.
    glm::vec3 c = s.at(act.x, act.y + 80.0f / canvas.y);
    EXPECT_GT(c.b, 0.7f);  // the action button's blue
    EXPECT_LT(c.r, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Windows, UiRender, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                         [](const auto& info) {
                             // Puts the window size into the test's name, such as 1280x720, so a
                             // failure tells which size broke.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
