// The whole program played with a game pad: SDL's virtual joystick stands in for the hardware.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/keys.h"
#include "game/pawns/camera_rig.h"
#include "game/profile/options.h"
#include "game/session/net.h"
#include "game/shell/program.h"
#include "game/ui/hud.h"
#include "game/ui/menu.h"
#include "game/ui/settings_dialog.h"
#include "game/world/world.h"
#include "support/virtual_pad.h"

using namespace game;
using tob::PadAxis;
using tob::PadButton;

namespace {

// Seconds in one simulated step: run(TICK) makes exactly one step, run(2.0 * TICK) two.
constexpr double TICK = 1.0 / 60.0;

// Each test gets a fresh program and one virtual pad. Two clocks are at work: app().frame() takes
// in SDL's events and steps by real time, while run() steps the tree by simulated time alone. A
// change on the pad therefore needs a frame before run() can show its effect.
class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data;
        // clearing the directory drops what an earlier process with the same id may have left.
        data = std::filesystem::temp_directory_path() / ("tob_gamepad_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        // Both variables are set before the program is built, so that its start-up sees them; the
        // 1 replaces a value already in the environment. The dummy driver lets SDL run without a
        // display.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        program = std::make_unique<Program>(std::vector<std::string>{}, nullptr);
        pad = std::make_unique<tob::testing::VirtualPad>();
        ASSERT_TRUE(pad->plugged()) << SDL_GetError();
        // The app looks for pads once its first frame is out.
        program->app().frame();
        program->app().frame();
        // A fatal failure here keeps the test body from running, so the tests may take the pad for
        // granted.
        ASSERT_EQ(program->app().pads(), 1u);
    }
    void TearDown() override {
        // The pad was made after the program and goes before it.
        pad.reset();
        program.reset();
        // Removed last, so that anything the program writes while it closes goes too.
        std::filesystem::remove_all(data);
    }
    // A press and its release reach the program with its next frames. Without GL nothing lays the
    // interface out as drawing would: the test does, so that buttons have their places.
    void press(PadButton b) {
        program->ui().update();
        // Press and release each get a frame of their own, so the program sees the button down
        // before it sees it up.
        pad->press(b, true);
        program->app().frame();
        pad->press(b, false);
        program->app().frame();
        // Lays out whatever the press has just opened or moved.
        program->ui().update();
    }
    // Frames of simulated time, the pad held as it is.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += TICK) program->tree().step(TICK);
    }
    // Null while another screen is current, so the casts also tell which screen is showing; hud()
    // goes through world() and may be called in the world only.
    World* world() const { return dynamic_cast<World*>(program->main().current()); }
    Menu* menu() const { return dynamic_cast<Menu*>(program->main().current()); }
    Hud* hud() const { return dynamic_cast<Hud*>(world()->hud()); }
    World* enter_world() {
        program->main().go_world();
        program->app().frame();
        run(1.0);  // landed on the floor
        return world();
    }

    std::filesystem::path data;
    std::unique_ptr<Program> program;
    std::unique_ptr<tob::testing::VirtualPad> pad;
};

TEST_F(Gamepad, TheLeftStickWalksWhereTheCameraLooksAndAJumps) {
    World* w = enter_world();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->me()->is_on_floor());
    // Any angle but zero will do: a walk that ignored the camera would then go the wrong way and
    // fail below.
    w->cam()->yaw = 0.5f;
    const glm::vec3 start = w->me()->global_position();
    // SDL counts a stick pushed up as negative, whereas movement() has forward as +1.
    pad->push(PadAxis::LeftY, -1.0f);  // pushed forward
    program->app().frame();
    run(0.25);
    EXPECT_EQ(w->me()->movement(), glm::vec2(0.0f, 1.0f));
    const glm::vec3 walked = w->me()->global_position() - start;
    // At yaw 0 the camera looks along -Z; at 0.5 this gives about (-0.48, 0, -0.88).
    const glm::vec3 forward(-std::sin(0.5f), 0.0f, -std::cos(0.5f));
    EXPECT_GT(glm::dot(walked, forward), 1.0f);
    // Taking away the part along forward leaves only the drift off the line.
    EXPECT_LT(glm::length(walked - forward * glm::dot(walked, forward)), 0.5f) << "no sideways drift";
    pad->push(PadAxis::LeftY, 0.0f);
    program->app().frame();
    const glm::vec3 rest = w->me()->global_position();
    run(0.3);
    EXPECT_LT(glm::length(w->me()->global_position() - rest), 0.1f);

    pad->press(PadButton::A, true);
    program->app().frame();
    // Two steps are enough for the jump to begin, and early enough to find the pawn still rising.
    run(2.0 * TICK);
    EXPECT_GT(w->me()->velocity.y, 0.0f);
    pad->press(PadButton::A, false);
    program->app().frame();
}

TEST_F(Gamepad, XOrBActsAndBothBumpersAndTheDpadZoom) {
    World* w = enter_world();
    for (PadButton b : {PadButton::X, PadButton::B}) {
        run(1.0);  // past the cooldown of the one before
        // Without this the second button could pass on the cooldown left by the first.
        ASSERT_LE(w->me()->cooldown(), 0.0);
        press(b);
        run(TICK);
        EXPECT_GT(w->me()->cooldown(), 0.0) << int(b);
    }
    // Each press scales the distance by 0.9 or 1.1, so opposite presses do not cancel out: after
    // all four it stands at 0.9801 of the start.
    const float dist = w->cam()->dist;
    press(PadButton::LeftShoulder);
    EXPECT_FLOAT_EQ(w->cam()->dist, dist * 0.9f);
    press(PadButton::DpadDown);
    EXPECT_FLOAT_EQ(w->cam()->dist, dist * 0.9f * 1.1f);
    press(PadButton::RightShoulder);
    press(PadButton::DpadUp);
    EXPECT_NEAR(w->cam()->dist, dist * 0.9f * 1.1f * 1.1f * 0.9f, 1e-4f);
}

TEST_F(Gamepad, TheRightStickTurnsTheCameraAsFastAsTheSensitivitySays) {
    World* w = enter_world();
    auto turned = [&](int sensitivity) {
        // Starts from a copy of the current options, so only the sensitivity changes.
        Options o = program->options().get();
        o.sensitivity = sensitivity;
        program->options().set(o);
        pad->push(PadAxis::RightX, 1.0f);
        pad->push(PadAxis::RightY, 0.3f);
        program->app().frame();
        // Measured over simulated time only: the app's own frames step by the real time between them.
        const float yaw = w->cam()->yaw, pitch = w->cam()->pitch;
        run(0.25);
        const glm::vec2 change(w->cam()->yaw - yaw, w->cam()->pitch - pitch);
        // The stick is let go, and a frame passes, so that the next call starts from rest.
        pad->push(PadAxis::RightX, 0.0f);
        pad->push(PadAxis::RightY, 0.0f);
        program->app().frame();
        return change;
    };
    const glm::vec2 normal = turned(100);
    EXPECT_LT(normal.x, -0.4f) << "pushed right turns the view right";
    EXPECT_LT(normal.y, 0.0f) << "pushed down looks down";
    const glm::vec2 fast = turned(200);
    EXPECT_NEAR(fast.x, 2.0f * normal.x, 0.02f);
    // A full push for a quarter of a second at sensitivity 100 turns by a quarter of STICK_TURN;
    // yaw falls as the view turns right.
    EXPECT_NEAR(normal.x, -CameraRig::STICK_TURN * 0.25f, 0.05f);
}

TEST_F(Gamepad, StartPausesTheDpadAndAWorkThePauseMenuAndBGoesBack) {
    World* w = enter_world();
    press(PadButton::Start);
    ASSERT_TRUE(hud()->paused());
    const glm::vec3 before = w->me()->global_position();
    press(PadButton::DpadDown);  // the pick starts on "계속하기"
    EXPECT_EQ(hud()->layer()->pad_focus(), hud()->widgets().resume);
    press(PadButton::DpadDown);
    EXPECT_EQ(hud()->layer()->pad_focus(), hud()->widgets().settings_btn);
    press(PadButton::A);
    ASSERT_TRUE(hud()->widgets().settings->is_open());
    press(PadButton::DpadDown);
    press(PadButton::DpadDown);
    EXPECT_EQ(hud()->layer()->pad_focus(), hud()->widgets().settings->widgets().mute);
    press(PadButton::A);
    EXPECT_TRUE(program->options().get().mute);
    // Gives a jump, had A caused one, time to show in the height.
    run(0.3);
    EXPECT_LT(std::abs(w->me()->global_position().y - before.y), 0.01f) << "A in a menu is no jump";
    // B closes one level at a time: first the dialog, with the game still paused, then the pause
    // menu. Start toggles the pause directly.
    press(PadButton::B);
    EXPECT_FALSE(hud()->widgets().settings->is_open());
    EXPECT_TRUE(hud()->paused());
    press(PadButton::B);
    EXPECT_FALSE(hud()->paused());
    press(PadButton::Start);
    EXPECT_TRUE(hud()->paused());
    press(PadButton::Start);
    EXPECT_FALSE(hud()->paused());
}

TEST_F(Gamepad, TheKeyHintNamesThePadWhileItIsInUse) {
    enter_world();
    // A copy, since the hint's text changes below and is compared with this at the end.
    const std::string keys = hud()->widgets().key_hint->text;
    EXPECT_NE(keys.find("WASD"), std::string::npos);
    press(PadButton::Y);
    run(TICK);
    EXPECT_NE(hud()->widgets().key_hint->text.find("왼쪽 스틱"), std::string::npos);
    // Zeroed and put straight into SDL's queue; the next frame picks it up as if W had been
    // pressed, and the step after it brings the hint up to date.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    program->app().frame();
    run(TICK);
    EXPECT_EQ(hud()->widgets().key_hint->text, keys);
}

TEST_F(Gamepad, TheMenuIsPlayedWithTheDpadAndAAndB) {
    ASSERT_NE(menu(), nullptr);
    press(PadButton::DpadRight);  // the pick starts on the first character
    ASSERT_EQ(menu()->layer()->pad_focus(), menu()->char_btns[0]);
    // The first press only brought up the pick; this one moves it to the second character, index
    // 1, which A then chooses.
    press(PadButton::DpadRight);
    press(PadButton::A);
    EXPECT_EQ(program->profile().character, 1);
    press(PadButton::DpadDown);
    press(PadButton::DpadDown);  // the row of big buttons
    for (int i = 0; i < 3; ++i) press(PadButton::DpadRight);
    ASSERT_EQ(menu()->layer()->pad_focus(), menu()->settings_btn);
    press(PadButton::A);
    ASSERT_TRUE(menu()->settings->is_open());
    press(PadButton::B);
    EXPECT_FALSE(menu()->settings->is_open());
    EXPECT_EQ(menu()->layer()->pad_focus(), menu()->settings_btn) << "back where the dialog was opened";
    // B was used up by the dialog and did not go on to leave the program.
    EXPECT_FALSE(program->tree().quit_requested());
}

TEST_F(Gamepad, APadPluggedInLaterWorksAtOnce) {
    World* w = enter_world();
    pad->unplug();
    program->app().frame();
    EXPECT_EQ(program->app().pads(), 0u);
    tob::testing::VirtualPad second;
    program->app().frame();
    ASSERT_EQ(program->app().pads(), 1u);
    const float dist = w->cam()->dist;
    // press() drives the fixture's own pad, now unplugged, so the second one is worked by hand.
    // The button stays down: one frame is enough for the zoom.
    second.press(PadButton::LeftShoulder, true);
    program->app().frame();
    EXPECT_LT(w->cam()->dist, dist);
}

}  // namespace
