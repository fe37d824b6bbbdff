/*
 * Feeds made-up touch and mouse events to the on-screen controls and checks the resulting joystick
 * vector, held jump, button taps, camera drag and pinch zoom. Each finger gets its role when it
 * lands, from where it lands and what is already held, and keeps it until it lifts. The take_
 * calls hand over what has gathered since the last call and reset it, so asking twice is part of
 * many tests. Drawing is checked by rendering the UI into a fresh canvas and counting vertices or
 * sampling a colour. The table tests decide when the controls are shown and when the mouse acts as
 * a finger.
 */
#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/ui/ui_root.h"
#include "game/shell/command_line.h"
#include "game/ui/touch_controls.h"
#include "support/box_font.h"
#include "support/canvas_probe.h"

using game::TouchControls;
using T = tob::InputEvent::Type;

namespace {

// Touch controls covering a 1920 x 1080 canvas.
struct TouchTest : ::testing::Test {
    // The tree owns the layer and, through it, the controls, so the raw pointers below are only
    // valid while it lives. It comes first because the UI root and the layer are built from it.
    tob::Tree tree;
    tob::UiRoot ui{tree};
    tob::UiLayer* layer = tree.root()->add<tob::UiLayer>(1);
    TouchControls* touch = nullptr;
    // Last position of each finger, indexed by finger number, so tests may only use fingers 0 to
    // 7.
    glm::vec2 last[8]{};

    // The box font gives glyphs of known size, which the text test relies on. The rectangle is set
    // by hand, so positions in the tests are plain canvas pixels.
    explicit TouchTest(bool show = true, bool mouse = false) {
        layer->root()->theme = std::make_shared<tob::Theme>();
        layer->root()->theme->font = std::make_shared<tob::testing::BoxFont>();
        touch = layer->root()->add<TouchControls>(show, mouse);
        touch->set_rect({{0, 0}, {1920, 1080}});
    }
    // Builds the event as a device would report it: only a motion carries a delta, measured from
    // the finger's previous position. It goes straight to the controls, without routing through
    // the UI.
    void send(T type, int finger, glm::vec2 p) {
        tob::InputEvent e;
        e.type = type;
        e.finger = finger;
        e.pos = p;
        if (type == T::TouchMotion) e.delta = p - last[finger];
        last[finger] = p;
        touch->input(e);
    }
    void down(int f, glm::vec2 p) { send(T::TouchDown, f, p); }
    void move(int f, glm::vec2 p) { send(T::TouchMotion, f, p); }
    // Lifts the finger where it was last seen, so the release adds no movement.
    void up(int f) { send(T::TouchUp, f, last[f]); }
    size_t vertices_drawn() {
        tob::Canvas c;
        ui.draw(c);
        size_t n = 0;
        for (const auto& b : c.batches()) n += b.vertices.size();
        return n;
    }
    // Empty when nothing was drawn at the point, which differs from a drawn but transparent
    // colour.
    std::optional<glm::vec4> color_at(glm::vec2 p) {
        tob::Canvas c;
        ui.draw(c);
        return tob::testing::color_at(c, p);
    }
};

}  // namespace

TEST_F(TouchTest, GeometryOfAFullHdScreen) {
    EXPECT_EQ(touch->joy_home(), glm::vec2(180, 910));
    EXPECT_EQ(touch->jump_center(), glm::vec2(1790, 830));
    EXPECT_EQ(touch->action_center(), glm::vec2(1570, 945));
    // The zone's edges lie between x 806 and 807 and between y 324 and 325. Each of the two points
    // below fails in one coordinate only.
    EXPECT_TRUE(touch->in_joy_zone({806, 325}));
    EXPECT_FALSE(touch->in_joy_zone({807, 500}));
    EXPECT_FALSE(touch->in_joy_zone({400, 324}));
}

TEST_F(TouchTest, JoystickCentresUnderTheFingerAndFollowsPastItsRim) {
    down(0, {100, 1000});
    EXPECT_EQ(touch->joy_center(), glm::vec2(100, 1000));
    EXPECT_EQ(touch->joy_vec, glm::vec2(0, 0));
    move(0, {250, 1000});
    // The rim is 100 px from the centre. The finger is 150 px to the right, so the centre is
    // dragged 50 px after it, from x 100 to 150, and the vector stays at length 1.
    EXPECT_EQ(touch->joy_center(), glm::vec2(150, 1000));
    EXPECT_EQ(touch->joy_vec, glm::vec2(1, 0));
    move(0, {150, 950});
    // Measured from the moved centre: 50 px up out of 100 gives -0.5, as y grows downwards.
    EXPECT_EQ(touch->joy_vec, glm::vec2(0, -0.5f));
    // A second finger in the zone turns the camera instead.
    down(1, {300, 800});
    move(1, {320, 790});
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(20, -10));
    EXPECT_EQ(touch->joy_vec, glm::vec2(0, -0.5f));
    up(0);
    EXPECT_EQ(touch->joy_vec, glm::vec2(0, 0));
    EXPECT_EQ(touch->joy_center(), touch->joy_home());
}

TEST_F(TouchTest, HiddenActionButtonIsNoTarget) {
    down(0, touch->action_center());
    EXPECT_FALSE(touch->take_action());
    EXPECT_FALSE(touch->jump_held);  // 248 px from the jump centre
    // A finger that lands on the hidden button becomes a camera finger, so its movement turns the
    // view.
    move(0, touch->action_center() + glm::vec2(-5, 0));
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(-5, 0));
}

TEST_F(TouchTest, ActionTapIsTakenOnceAtTouchDown) {
    touch->action_text = "잡기!";
    // 114 px from the centre is still a hit, while the 116 px used at the end is not: the touch
    // radius lies between them and reaches beyond a finger's exact aim.
    down(0, touch->action_center() + glm::vec2(0, 114));
    EXPECT_TRUE(touch->take_action());
    EXPECT_FALSE(touch->take_action());
    // Another finger on the held button is a camera finger.
    down(1, touch->action_center());
    EXPECT_FALSE(touch->take_action());
    up(0);
    EXPECT_FALSE(touch->take_action());
    // Two taps between two polls report once.
    down(2, touch->action_center());
    up(2);
    down(2, touch->action_center());
    EXPECT_TRUE(touch->take_action());
    EXPECT_FALSE(touch->take_action());
    // Just outside the touch radius is no tap.
    down(3, touch->action_center() + glm::vec2(-116, 0));
    EXPECT_FALSE(touch->take_action());
}

// The whistle button beside the action: a tap only while it is shown, apart from the action's
// and the jump's own circles, out of the joystick's zone.
TEST_F(TouchTest, TheWhistleButtonIsTappedOnlyWhileShownAndAwayFromTheOthers) {
    const glm::vec2 w = touch->taunt_center();
    // The centres are further apart than the two touch radii together, so no point can belong to
    // both buttons.
    EXPECT_GT(glm::distance(w, touch->action_center()),
              TouchControls::TAUNT_TOUCH_R + TouchControls::ACT_TOUCH_R);
    EXPECT_GT(glm::distance(w, touch->jump_center()),
              TouchControls::TAUNT_TOUCH_R + TouchControls::JUMP_TOUCH_R);
    // Checks the leftmost point of the button's circle, the one nearest to the joystick's zone.
    EXPECT_FALSE(touch->in_joy_zone(w + glm::vec2(-TouchControls::TAUNT_TOUCH_R, 0)));
    down(0, w);
    up(0);
    EXPECT_FALSE(touch->take_taunt()) << "hidden";
    touch->taunt_text = "휘파람";
    touch->action_text = "변신";
    // Counted with both labels set, so the later drop comes from clearing the whistle's label
    // alone.
    const size_t shown = vertices_drawn();
    down(1, w);
    EXPECT_TRUE(touch->take_taunt());
    EXPECT_FALSE(touch->take_taunt());
    EXPECT_FALSE(touch->take_action());
    up(1);
    touch->taunt_text = "";
    EXPECT_LT(vertices_drawn(), shown) << "a hidden button draws nothing";
}

TEST_F(TouchTest, JumpIsHeldWhileItsFingerIsDown) {
    down(0, touch->jump_center() + glm::vec2(0, -111));
    EXPECT_TRUE(touch->jump_held);
    // Jump belongs to the finger that pressed it first. A second finger on the button neither
    // takes it over nor ends it when it lifts.
    down(1, touch->jump_center());
    up(1);
    EXPECT_TRUE(touch->jump_held);
    up(0);
    EXPECT_FALSE(touch->jump_held);
}

TEST_F(TouchTest, TwoFingersPinchAndTurnNothing) {
    // Both points are right of the joystick's zone and off the buttons, so the two become camera
    // fingers and form the pinch.
    down(0, {1000, 400});
    down(1, {1250, 400});
    move(1, {1250, 400});  // only measures the 250 px
    EXPECT_FLOAT_EQ(touch->take_zoom(), 1.0f);
    move(1, {1300, 400});
    // The factor is the old distance over the new one: spreading from 250 to 300 px gives 0.83,
    // and closing gives more than 1. Taking it resets it to 1.
    EXPECT_NEAR(touch->take_zoom(), 250.0f / 300.0f, 1e-6f);
    EXPECT_FLOAT_EQ(touch->take_zoom(), 1.0f);
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(0, 0));
    // A third finger does not join the pinch.
    down(2, {1500, 200});
    move(2, {1700, 200});
    move(2, {1100, 200});
    EXPECT_FLOAT_EQ(touch->take_zoom(), 1.0f);
    move(0, {1000, 400});  // re-measures after the third finger landed
    move(1, {1200, 400});
    // The distance between the first two fingers was measured again as 300 px, so closing to 200
    // px gives 1.5.
    EXPECT_NEAR(touch->take_zoom(), 300.0f / 200.0f, 1e-6f);
    // Back to one finger: it turns the camera again.
    up(1);
    up(2);
    move(0, {1010, 400});
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(10, 0));
}

TEST_F(TouchTest, DisablingForgetsFingersAndHidesEverything) {
    ASSERT_GT(vertices_drawn(), 0u);
    down(0, touch->jump_center());
    down(1, {1000, 100});
    move(1, {1010, 100});
    ASSERT_TRUE(touch->jump_held);
    // Releases the jump and drops both fingers, but keeps the 10 px of camera movement gathered so
    // far.
    touch->set_enabled(false);
    EXPECT_FALSE(touch->jump_held);
    EXPECT_EQ(vertices_drawn(), 0u);
    // The drag gathered before stays to be taken; touches while disabled are ignored.
    down(2, {100, 1000});
    EXPECT_EQ(touch->joy_center(), touch->joy_home());
    touch->set_enabled(true);
    // Finger 1 was forgotten, so its motion after enabling is ignored until it lands again;
    // otherwise these 90 px would add to the 10 taken below.
    move(1, {1100, 100});
    up(0);
    EXPECT_FALSE(touch->jump_held);
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(10, 0));
    EXPECT_GT(vertices_drawn(), 0u);
}

TEST_F(TouchTest, ActionButtonDrawsItsColourLighterWhileHeld) {
    touch->action_text = "변신|의자";
    touch->action_color = {0.2f, 0.6f, 1.0f, 1.0f};
    // 80 px below the centre is inside the button but under both lines of text, so the sample hits
    // the fill and not a glyph.
    glm::vec2 below_text = touch->action_center() + glm::vec2(0, 80);
    auto idle = color_at(below_text);
    ASSERT_TRUE(idle);
    EXPECT_NEAR(idle->r, 0.2f, 1e-5f);
    // The fill is drawn at alpha 0.85, although the colour given has alpha 1.
    EXPECT_NEAR(idle->a, 0.85f, 1e-5f);
    down(0, touch->action_center());
    auto held = color_at(below_text);
    ASSERT_TRUE(held);
    // While held, each channel moves 30 % of the way to white: 0.2 + 0.8 * 0.3 = 0.44 and 0.6 +
    // 0.4 * 0.3 = 0.72. Alpha stays the same.
    EXPECT_NEAR(held->r, 0.44f, 1e-5f);
    EXPECT_NEAR(held->g, 0.72f, 1e-5f);
    EXPECT_NEAR(held->a, 0.85f, 1e-5f);
}

TEST_F(TouchTest, ActionTextLinesSitAroundTheCentre) {
    // Box-font glyphs are 10 x 20 above the baseline, so each two-glyph line spans x - 12 .. x + 10:
    // "변신" ends 6.5 px above the centre and the second line's baseline is 27.5 px below it.
    touch->action_text = "변신|의자";
    glm::vec2 a = touch->action_center();
    // A point where nothing is drawn gives an empty optional, which never equals white, so it
    // counts as not white.
    auto white_at = [&](glm::vec2 p) { return color_at(p) == glm::vec4(1.0f); };
    // x - 7 is inside the first glyph, and 10 px above a baseline is the middle of its height. The
    // second line's glyphs start 7.5 px below the centre, so the last point falls in the gap
    // between the lines.
    EXPECT_TRUE(white_at(a + glm::vec2(-7, -6.5f - 10)));
    EXPECT_TRUE(white_at(a + glm::vec2(-7, 27.5f - 10)));
    EXPECT_FALSE(white_at(a + glm::vec2(-7, 0)));
}

TEST(TouchWanted, OnTouchDevicesAndWithTheExactArgumentOnly) {
    struct Case {
        bool touchscreen, mobile;
        std::vector<std::string> args;
        bool shown;
    } cases[] = {
        {false, false, {}, false},
        {true, false, {}, true},
        {false, true, {}, true},
        {false, false, {"--touchui"}, true},
        {false, false, {"--touchui=1"}, false},
        {false, false, {"-touchui", "touchui"}, false},
        {false, false, {"--auto=host", "--touchui"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchControls::wanted(c.touchscreen, c.mobile, game::forces_touch_ui(c.args)), c.shown)
            << c.touchscreen << c.mobile << c.args.size();
}

TEST(TouchForDevice, TheMousePlaysAFingerOnlyOnAForcedDesktop) {
    struct Case {
        bool touchscreen, mobile;
        std::vector<std::string> args;
        bool shown, mouse;
    } cases[] = {
        {false, false, {"--touchui"}, true, true},
        {false, false, {}, false, false},
        {true, false, {"--touchui"}, true, false},
        {false, true, {}, true, false},
    };
    // The mouse acts as a finger only if the controls were forced on and the device has neither a
    // touchscreen nor a mobile platform. The third case shows that forcing changes nothing on a
    // touchscreen.
    for (const Case& c : cases) {
        auto t = TouchControls::for_device(c.touchscreen, c.mobile, game::forces_touch_ui(c.args));
        EXPECT_EQ(t->show_controls, c.shown);
        EXPECT_EQ(t->mouse_as_finger(), c.mouse);
    }
}

namespace {
// TEST_F builds its fixture without arguments, so each variant of the controls needs a type of its
// own that passes them on.
struct HiddenTouchTest : TouchTest {
    HiddenTouchTest() : TouchTest(false) {}
};
struct MouseTouchTest : TouchTest {
    MouseTouchTest() : TouchTest(true, true) {}
    // Sets neither a finger nor a delta, so the joystick has to work from the position alone.
    void mouse(T type, glm::vec2 p, bool from_touch = false) {
        tob::InputEvent e;
        e.type = type;
        e.button = tob::PointerButton::Left;
        e.pos = p;
        e.from_touch = from_touch;
        touch->input(e);
    }
};
}  // namespace

TEST_F(HiddenTouchTest, DesktopDrawsNothingButStillTracks) {
    touch->action_text = "잡기!";
    EXPECT_EQ(vertices_drawn(), 0u);
    down(0, {100, 1000});
    move(0, {200, 1000});
    // Hidden controls still follow touches: 100 px to the right is exactly the rim, so the vector
    // is full.
    EXPECT_EQ(touch->joy_vec, glm::vec2(1, 0));
}

TEST_F(MouseTouchTest, TheMouseDrivesOneFinger) {
    mouse(T::MouseDown, {100, 1000});
    mouse(T::MouseMotion, {150, 1000});
    // 50 px of the 100 px rim gives 0.5.
    EXPECT_EQ(touch->joy_vec, glm::vec2(0.5f, 0));
    mouse(T::MouseUp, {150, 1000});
    EXPECT_EQ(touch->joy_vec, glm::vec2(0, 0));
    // Mouse events made up from touches are not a second finger.
    mouse(T::MouseDown, {100, 1000}, true);
    EXPECT_EQ(touch->joy_center(), touch->joy_home());
}

TEST_F(TouchTest, WindowPixelsAreScaledToTheCanvas) {
    touch->set_rect({{0, 0}, {1280, 720}});
    tob::InputEvent e;
    e.type = T::TouchDown;
    e.pos = {150, 1000};  // a 1920 x 1080 window over a 1280 x 720 canvas
    touch->input(e, 1.5f);
    // Window pixels are divided by the scale: 150 / 1.5 = 100 and 1000 / 1.5 = 666.7.
    EXPECT_EQ(touch->joy_center(), glm::vec2(100, 1000 / 1.5f));
    e.type = T::TouchMotion;
    e.pos = {225, 1000};
    e.delta = {75, 0};
    touch->input(e, 1.5f);
    // The 75 window pixels are 50 canvas pixels, half of the 100 px rim. Unscaled they would give
    // 0.75.
    EXPECT_EQ(touch->joy_vec, glm::vec2(0.5f, 0));
}

// The turn button above the action button shows and takes taps only while a disguise can turn;
// it stays clear of the jump button.
TEST_F(TouchTest, TheTurnButtonTakesTapsOnlyWhileShown) {
    EXPECT_EQ(touch->turn_center(), glm::vec2(1570, 759));
    EXPECT_GT(glm::distance(touch->turn_center(), touch->jump_center()),
              TouchControls::TURN_TOUCH_R + TouchControls::JUMP_TOUCH_R);
    const size_t without = vertices_drawn();
    // Lands while the button is hidden, so no tap is stored that could show up once the button
    // appears.
    down(0, touch->turn_center());
    EXPECT_FALSE(touch->take_turn());
    up(0);
    touch->turn_shown = true;
    EXPECT_GT(vertices_drawn(), without);
    // One pixel inside the touch radius, on the side towards the action button; the last touch is
    // one pixel outside it, to the right.
    down(1, touch->turn_center() + glm::vec2(0, TouchControls::TURN_TOUCH_R - 1));
    EXPECT_TRUE(touch->take_turn());
    EXPECT_FALSE(touch->take_turn());
    EXPECT_EQ(touch->take_cam_delta(), glm::vec2(0));
    up(1);
    down(2, touch->turn_center() + glm::vec2(TouchControls::TURN_TOUCH_R + 1, 0));
    EXPECT_FALSE(touch->take_turn());
}
