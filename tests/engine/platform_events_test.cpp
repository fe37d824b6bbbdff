/*
 * Feeds hand-made SDL events straight into an EventTranslator, with no window, and checks the
 * InputEvents that come out. One SDL event can yield none, one or two of them. The translator
 * keeps state between events, such as which fingers are down, the window's scale and a motion
 * still to be dropped, so the order of events within a test matters. One test passes the results
 * on to an InputState, to check presses against held keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl_events.h"

using namespace tob;
using T = InputEvent::Type;

namespace {

SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Positions and movements are fractions of the window, as SDL reports touches. The touch device is
// the same for every finger, so the finger id alone tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

// SDL2 carries mouse motion as whole numbers, so fractions passed in here are cut off.
SDL_Event motion(float x, float y, float dx, float dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    e.motion.xrel = static_cast<Sint32>(dx);
    e.motion.yrel = static_cast<Sint32>(dy);
    return e;
}

// The translator is taken by reference, so its state carries over from one call to the next, while
// the returned list holds this call's events only.
std::vector<InputEvent> feed(EventTranslator& tr, std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) tr.translate(e, out);
    return out;
}

TEST(EventTranslator, BackRequestComesFromTheBackButtonAndFromEscapeOnlyOnADesktop) {
    struct Case {
        bool desktop;
        SDL_Scancode sc;
        bool repeat;
        bool back;
    };
    const Case cases[] = {
        {true, SDL_SCANCODE_ESCAPE, false, true},   {false, SDL_SCANCODE_ESCAPE, false, false},
        {false, SDL_SCANCODE_AC_BACK, false, true}, {true, SDL_SCANCODE_AC_BACK, false, true},
        {true, SDL_SCANCODE_ESCAPE, true, false},   {true, SDL_SCANCODE_Q, false, false},
    };
    for (const Case& c : cases) {
        // A new translator for each case, because the desktop flag is set at construction.
        EventTranslator tr(c.desktop);
        auto out = feed(tr, {key(SDL_KEYDOWN, c.sc, c.repeat)});
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].type, T::KeyDown);
        EXPECT_EQ(out[0].scancode, c.sc);
        // Back comes in addition to the KeyDown and after it, so a case without Back yields a
        // single event.
        const bool back = out.size() == 2 && out[1].type == T::Back;
        EXPECT_EQ(back, c.back) << "desktop " << c.desktop << " scancode " << c.sc << " repeat " << c.repeat;
    }
}

TEST(EventTranslator, KeyPressIsDistinctFromRepeatInTheInputState) {
    EventTranslator tr(true);
    InputState in;
    in.begin_frame();
    for (const InputEvent& e : feed(tr, {key(SDL_KEYDOWN, SDL_SCANCODE_W)})) in.apply(e);
    EXPECT_TRUE(in.just_pressed(SDL_SCANCODE_W));
    EXPECT_TRUE(in.key(SDL_SCANCODE_W));
    // begin_frame() forgets the presses and events of the last frame but not the held keys.
    // Without it W would still count as just pressed.
    in.begin_frame();
    for (const InputEvent& e : feed(tr, {key(SDL_KEYDOWN, SDL_SCANCODE_W, true)})) in.apply(e);
    EXPECT_FALSE(in.just_pressed(SDL_SCANCODE_W));
    EXPECT_TRUE(in.key(SDL_SCANCODE_W));
    ASSERT_EQ(in.events.size(), 1u);
    EXPECT_TRUE(in.events[0].repeat);
    in.begin_frame();
    for (const InputEvent& e : feed(tr, {key(SDL_KEYUP, SDL_SCANCODE_W)})) in.apply(e);
    EXPECT_FALSE(in.key(SDL_SCANCODE_W));
}

TEST(EventTranslator, FingersGetIndicesInTouchOrderAndALiftedIndexIsReused) {
    EventTranslator tr(false);
    // Window size for the fractions: 0.1 of 1000 and 0.2 of 500 both come out as 100 pixels.
    tr.set_window({1, 1}, {1000, 500});
    auto out = feed(tr, {finger(SDL_FINGERDOWN, 101, 0.1f, 0.2f), finger(SDL_FINGERDOWN, 202, 0.5f, 0.5f),
                         finger(SDL_FINGERMOTION, 202, 0.6f, 0.5f, 0.1f, 0.0f),
                         finger(SDL_FINGERUP, 101, 0.1f, 0.2f), finger(SDL_FINGERDOWN, 303, 0.9f, 0.9f)});
    ASSERT_EQ(out.size(), 5u);
    const T types[] = {T::TouchDown, T::TouchDown, T::TouchMotion, T::TouchUp, T::TouchDown};
    // Finger 101 gets index 0 and 202 gets 1. Lifting 101 frees index 0, which 303 then takes,
    // while 202 keeps its own.
    const int fingers[] = {0, 1, 1, 0, 0};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].type, types[i]) << i;
        EXPECT_EQ(out[i].finger, fingers[i]) << i;
    }
    EXPECT_FLOAT_EQ(out[0].pos.x, 100.0f);
    EXPECT_FLOAT_EQ(out[0].pos.y, 100.0f);
    EXPECT_FLOAT_EQ(out[2].delta.x, 100.0f);
    EXPECT_EQ(tr.fingers_down(), 2u);
}

TEST(EventTranslator, FingerNeverSeenGoingDownIsDropped) {
    EventTranslator tr(false);
    // Without a press there is no index to report, so both events are swallowed and the count
    // stays at 0.
    auto out = feed(tr, {finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(tr.fingers_down(), 0u);
}

TEST(EventTranslator, MouseEventsMadeUpFromTouchesAreMarked) {
    EventTranslator tr(false);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // SDL gives this id to mouse events it makes up from touches. They are passed on with a mark,
    // which lets a reader ignore them when it handles the touch itself.
    down.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event real = down;
    real.button.which = 0;
    auto out = feed(tr, {down, real, motion(3, 4, 1, 1, SDL_TOUCH_MOUSEID), motion(3, 4, 1, 1)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[0].from_touch);
    EXPECT_FALSE(out[1].from_touch);
    EXPECT_TRUE(out[2].from_touch);
    EXPECT_FALSE(out[3].from_touch);
    EXPECT_EQ(out[0].button, PointerButton::Left);
}

TEST(EventTranslator, OnlyTheFirstMotionAfterACaptureSwitchIsDropped) {
    EventTranslator tr(true);
    // The request is used up by a single motion: the jump of 300 is lost, and the movements of 1
    // and 2 arrive.
    tr.drop_next_motion();
    auto out = feed(tr, {motion(640, 360, 300, -200), motion(641, 360, 1, 0), motion(643, 360, 2, 0)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].delta.x, 1.0f);
    EXPECT_FLOAT_EQ(out[1].delta.x, 2.0f);
}

TEST(EventTranslator, PositionsAreInWindowPixelsOnHighDensityScreens) {
    EventTranslator tr(true);
    tr.set_window({2, 2}, {2560, 1440});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    // A flipped wheel reports the opposite sign, so a preciseY of 1 has to arrive as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 20;
    auto out = feed(tr, {motion(100, 50, 4, 2), wheel});
    ASSERT_EQ(out.size(), 2u);
    // The scale of 2 applies to places and movements alike: x 100 becomes 200, a movement of 2
    // becomes 4, and the wheel's y of 20 becomes 40.
    EXPECT_FLOAT_EQ(out[0].pos.x, 200.0f);
    EXPECT_FLOAT_EQ(out[0].delta.y, 4.0f);
    EXPECT_EQ(out[1].type, T::Wheel);
    EXPECT_FLOAT_EQ(out[1].wheel.y, -1.0f);
    EXPECT_FLOAT_EQ(out[1].pos.y, 40.0f);
}

}  // namespace

TEST(EventTranslator, PasteKeysBringTheClipboardWithTheModifiersHeld) {
    struct Case {
        SDL_Scancode sc;
        Uint16 mod;
        bool paste;
    } cases[] = {
        {SDL_SCANCODE_V, KMOD_LCTRL, true},       {SDL_SCANCODE_V, KMOD_RCTRL, true},
        {SDL_SCANCODE_INSERT, KMOD_LSHIFT, true}, {SDL_SCANCODE_V, KMOD_NONE, false},
        {SDL_SCANCODE_V, KMOD_LSHIFT, false},     {SDL_SCANCODE_INSERT, KMOD_NONE, false},
    };
    EventTranslator tr(true);
    int reads = 0;
    // The clipboard is read through a callback, so the test can supply the text and count the
    // reads.
    tr.clipboard = [&] {
        ++reads;
        return std::string("10.0.0.2");
    };
    for (const Case& c : cases) {
        SDL_Event down = key(SDL_KEYDOWN, c.sc);
        down.key.keysym.mod = c.mod;
        auto out = feed(tr, {down, key(SDL_KEYUP, c.sc)});
        // A paste yields KeyDown, Paste and KeyUp; other keys yield just the outer two.
        ASSERT_EQ(out.size(), c.paste ? 3u : 2u) << c.sc << " " << c.mod;
        // KMOD_SHIFT and KMOD_CTRL cover the left and right keys, so either side sets the flag.
        EXPECT_EQ(out[0].shift, (c.mod & KMOD_SHIFT) != 0);
        EXPECT_EQ(out[0].ctrl, (c.mod & KMOD_CTRL) != 0);
        if (c.paste) {
            EXPECT_EQ(out[1].type, T::Paste);
            EXPECT_EQ(out[1].text, "10.0.0.2");
        }
    }
    // Three of the six cases paste, and the others must not touch the clipboard at all.
    EXPECT_EQ(reads, 3);
}
