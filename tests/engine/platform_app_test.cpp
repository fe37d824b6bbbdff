/*
 * Runs an App on SDL's dummy video driver with a fake clock and checks what a frame makes of the
 * events waiting in SDL's queue. Pushed events take effect at the next frame(), so the tests push,
 * call frame() and then read the input state, the signals or the tree's time. Several events
 * pushed before one frame() are handled together in order, which the tests on repeats and dropped
 * motion rely on. A few tests use an App that was never opened, to check deferred work, stepping
 * and exit codes without a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/platform/app.h"
#include "support/virtual_pad.h"

using namespace tob;

namespace {

// The dummy video driver: a window that gets events and has no GL, as on a machine without one.
class AppPump : public ::testing::Test {
  protected:
    // The driver has to be chosen before open() starts SDL video. The frame at the end takes the
    // events raised by opening the window, so that they do not mix with those a test pushes.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        app = std::make_unique<App>(tree, std::vector<std::string>{"--bots=2", "x"}, &clock);
        ASSERT_TRUE(app->open());
        app->frame();
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed ASSERT here leaves just this helper, and the test body runs on.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void push_key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // The pointer's place is fixed because the tests read only the relative movement.
    void push_motion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 100;
        e.motion.y = 100;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    }
    // The app is built on the tree and the clock, so it is declared after them and destroyed
    // before them.
    Tree tree;
    FakeClock clock;
    std::unique_ptr<App> app;
};

TEST_F(AppPump, APadPluggedInIsOpenedAndItsButtonsAndSticksArrive) {
    std::vector<InputEvent> seen;
    app->event.connect([&](const InputEvent& e) { seen.push_back(e); });
    auto pad = std::make_unique<tob::testing::VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    // The pad is opened while the frame handles its arrival, so pads() counts it only from here
    // on.
    app->frame();
    EXPECT_EQ(app->pads(), 1u);
    pad->press(PadButton::A);
    pad->push(PadAxis::LeftX, -1.0f);
    pad->push(PadAxis::RightY, 0.5f);
    app->frame();
    const InputState& in = app->input();
    EXPECT_TRUE(in.pad(PadButton::A));
    EXPECT_FALSE(in.pad(PadButton::B));
    EXPECT_TRUE(in.pad_active);
    // pad_axes keeps the raw deflection, while pad_stick() below applies the dead zone. The
    // argument picks the stick: false for left, true for right.
    EXPECT_FLOAT_EQ(in.pad_axes[size_t(PadAxis::LeftX)], -1.0f);
    EXPECT_NEAR(in.pad_axes[size_t(PadAxis::RightY)], 0.5f, 1e-3f);
    EXPECT_NEAR(in.pad_stick(false).x, -1.0f, 1e-4f);
    // What lies beyond the dead zone is stretched back to the full range. With a dead zone of 0.2,
    // a raw 0.5 becomes 0.3 / 0.8 = 0.375.
    EXPECT_NEAR(in.pad_stick(true).y, (0.5f - InputState::DEAD_ZONE) / (1.0f - InputState::DEAD_ZONE), 1e-3f);
    const bool down = std::any_of(seen.begin(), seen.end(), [](const InputEvent& e) {
        return e.type == InputEvent::Type::PadDown && e.pad_button == PadButton::A;
    });
    EXPECT_TRUE(down);
    // A key hands control back to the keyboard.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_W);
    app->frame();
    // The pad is still plugged in with A held: the latest device used decides, not the presence of
    // a pad.
    EXPECT_FALSE(app->input().pad_active);
    // Pulled out while held: nothing stays held.
    pad->unplug();
    app->frame();
    EXPECT_EQ(app->pads(), 0u);
    // No release was sent for A, so the removal itself has to clear the buttons and axes.
    EXPECT_FALSE(app->input().pad(PadButton::A));
    EXPECT_EQ(app->input().pad_stick(false), glm::vec2(0.0f));
    // Plugged in again: a new pad, opened again.
    pad = std::make_unique<tob::testing::VirtualPad>();
    app->frame();
    EXPECT_EQ(app->pads(), 1u);
}

TEST(AppAfterFirstFrame, WorkWaitsForTheSecondFrameAndRunsOnceInOrder) {
    Tree tree;
    FakeClock clock;
    App app(tree, {}, &clock);
    std::vector<int> ran;
    app.after_first_frame([&] { ran.push_back(1); });
    // This job queues another while the queue is being worked off. The third must run in that same
    // frame, so the queue has to cope with growing under way.
    app.after_first_frame([&] {
        ran.push_back(2);
        app.after_first_frame([&] { ran.push_back(3); });
    });
    // The first frame leaves the work waiting, and the second runs it.
    app.frame();
    EXPECT_TRUE(ran.empty());
    app.frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // Once the first frames are over, new work runs at the next frame, and the earlier jobs do not
    // run again.
    app.after_first_frame([&] { ran.push_back(4); });
    app.frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PadStick, RestsInsideTheDeadZoneAndReachesOneAtTheRim) {
    InputState in;
    struct Case {
        glm::vec2 raw;
        glm::vec2 stick;
    };
    // The dead zone goes by the length of the deflection. (0.1, -0.15) is 0.18 long and counts as
    // rest. -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5. A corner push of (1, 1) is cut to length 1,
    // which is 0.70711 on each axis.
    for (const Case c : {Case{{0.1f, -0.15f}, {0, 0}}, Case{{1.0f, 0.0f}, {1, 0}},
                         Case{{0.0f, -0.6f}, {0, -0.5f}}, Case{{1.0f, 1.0f}, {0.70711f, 0.70711f}}}) {
        in.pad_axes[size_t(PadAxis::RightX)] = c.raw.x;
        in.pad_axes[size_t(PadAxis::RightY)] = c.raw.y;
        EXPECT_NEAR(in.pad_stick(true).x, c.stick.x, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(in.pad_stick(true).y, c.stick.y, 1e-4f) << c.raw.x << "," << c.raw.y;
        // Only the right stick's axes were set, so the left one must stay at zero.
        EXPECT_EQ(in.pad_stick(false), glm::vec2(0.0f));
    }
}

TEST_F(AppPump, RunsWithoutGlAndSkipsScreenshotsWithALine) {
    EXPECT_TRUE(app->has_window());
    EXPECT_FALSE(app->has_gl());
    EXPECT_EQ(app->window_size(), glm::ivec2(1280, 720));
    std::vector<bool> results;
    // The callback must be called even when no picture can be taken, with false, so that a caller
    // waiting for it can go on.
    app->request_screenshot("/nonexistent/shot.png", [&](bool ok) { results.push_back(ok); });
    ::testing::internal::CaptureStderr();
    // A skipped screenshot does not end the loop. Stderr is captured around this frame because the
    // message has to name the file and say that it was skipped.
    EXPECT_TRUE(app->frame());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_NE(err.find("shot.png"), std::string::npos) << err;
    EXPECT_NE(err.find("skipped"), std::string::npos) << err;
}

TEST_F(AppPump, KeysArriveAsPressThenRepeat) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    app->frame();
    EXPECT_TRUE(app->input().just_pressed(SDL_SCANCODE_SPACE));
    // A repeat in a later frame keeps the key held but does not make it newly pressed.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
    app->frame();
    EXPECT_FALSE(app->input().just_pressed(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(app->input().key(SDL_SCANCODE_SPACE));
    push_key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    app->frame();
    EXPECT_FALSE(app->input().key(SDL_SCANCODE_SPACE));
}

TEST_F(AppPump, EventsTheInterfaceTakesAreMarkedAndDoNotCountAsPresses) {
    std::vector<InputEvent::Type> offered;
    // Returning true takes the event. The handler sees both presses and takes F but not G.
    app->interface_input = [&](const InputEvent& e) {
        offered.push_back(e.type);
        return e.type == InputEvent::Type::KeyDown && e.scancode == SDL_SCANCODE_F;
    };
    std::vector<bool> handled;
    app->event.connect([&](const InputEvent& e) { handled.push_back(e.handled); });
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_G);
    app->frame();
    EXPECT_EQ(offered.size(), 2u);
    // A taken event still reaches the listeners of the event signal, carrying the handled mark.
    EXPECT_EQ(handled, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app->input().just_pressed(SDL_SCANCODE_F));
    EXPECT_TRUE(app->input().key(SDL_SCANCODE_F)) << "held keys are still known";
    EXPECT_TRUE(app->input().just_pressed(SDL_SCANCODE_G));
}

TEST_F(AppPump, EscapeRaisesTheBackRequestOnceAndDoesNotQuit) {
    int backs = 0;
    std::vector<InputEvent::Type> seen;
    app->back_requested.connect([&] { ++backs; });
    app->event.connect([&](const InputEvent& e) { seen.push_back(e.type); });
    push_key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true);
    push_key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(app->frame());
    EXPECT_EQ(backs, 1);
    // Back follows directly after the press that caused it. The repeated press arrives as a second
    // KeyDown without another Back.
    const std::vector<InputEvent::Type> expected = {InputEvent::Type::KeyDown, InputEvent::Type::Back,
                                                    InputEvent::Type::KeyDown, InputEvent::Type::KeyUp};
    EXPECT_EQ(seen, expected);
}

TEST_F(AppPump, ClosingTheWindowOrQuittingEndsTheLoop) {
    for (bool close_window : {true, false}) {
        Tree t;
        // SDL's event queue is shared by the whole process, so this app must be the next to run a
        // frame after the push, not the one from the fixture. The tree is new each time because
        // the quit request is read from it.
        App a(t, {}, &clock);
        ASSERT_TRUE(a.open());
        SDL_Event e{};
        if (close_window) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            e.type = SDL_QUIT;
        }
        push(e);
        EXPECT_FALSE(a.frame()) << (close_window ? "window close" : "quit");
        EXPECT_TRUE(t.quit_requested());
    }
}

TEST_F(AppPump, FrameTimeIsRealTimeWithLongStallsCapped) {
    const double before = tree.time();
    clock.advance_sec(0.1);
    app->frame();
    EXPECT_NEAR(tree.time() - before, 0.1, 1e-9);
    clock.advance_sec(5.0);
    app->frame();
    // The stall of 5 seconds adds only MAX_FRAME_DT, while the 0.1 seconds before it count in
    // full.
    EXPECT_NEAR(tree.time() - before, 0.1 + App::MAX_FRAME_DT, 1e-9);
}

TEST_F(AppPump, LosingFocusForgetsWhatWasHeldAndSaysSo) {
    int lost = 0;
    app->focus_lost.connect([&] { ++lost; });
    push_key(SDL_KEYDOWN, SDL_SCANCODE_W);
    app->frame();
    ASSERT_TRUE(app->input().key(SDL_SCANCODE_W));
    // No key-up is sent for W: the loss of focus alone has to release it, or the key would stay
    // held.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    app->frame();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(app->input().key(SDL_SCANCODE_W));
}

TEST_F(AppPump, FirstMotionAfterCapturingOrReleasingIsDropped) {
    for (bool capture : {true, false}) {
        app->set_pointer_captured(capture);
        // This stands for the jump that a switch of pointer mode can produce. If it were counted,
        // the frame's delta would be 403 and 301 instead of 3 and 1.
        push_motion(400, 300);
        push_motion(3, 1);
        app->frame();
        EXPECT_FLOAT_EQ(app->input().mouse_delta.x, 3.0f) << "capture " << capture;
        EXPECT_FLOAT_EQ(app->input().mouse_delta.y, 1.0f);
    }
}

TEST_F(AppPump, F11TogglesFullscreenAndRepeatsDoNot) {
    ASSERT_FALSE(app->fullscreen());
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    // If the repeat counted as well, two toggles in one frame would leave the window as it was.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F11, true);
    app->frame();
    EXPECT_TRUE(app->fullscreen());
    push_key(SDL_KEYUP, SDL_SCANCODE_F11);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    app->frame();
    EXPECT_FALSE(app->fullscreen());
}

TEST_F(AppPump, LongCompositionsArriveAsTextEditing) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // The text of this event type is a heap string that the receiver releases with SDL_free, so it
    // has to come from SDL's allocator.
    e.editExt.text = SDL_strdup("한글 입력");
    e.editExt.start = 2;
    push(e);
    app->frame();
    ASSERT_EQ(app->input().events.size(), 1u);
    EXPECT_EQ(app->input().events[0].type, InputEvent::Type::TextEditing);
    EXPECT_EQ(app->input().events[0].text, "한글 입력");
    EXPECT_EQ(app->input().events[0].cursor, 2);
}

TEST_F(AppPump, LosingWindowFocusCommitsTheCompositionAndItsLateCommitIsDropped) {
    app->start_text_input({0, 0, 300, 50});
    // Builds either kind of text event. Both text arrays are 32 bytes in SDL2, so one size serves
    // for both, and longer text would be cut.
    auto text_event = [](Uint32 type, const char* text) {
        SDL_Event e{};
        e.type = type;
        SDL_strlcpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, text, sizeof e.text.text);
        return e;
    };
    push(text_event(SDL_TEXTEDITING, "글"));
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(blur);
    app->frame();
    const auto& events = app->input().events;
    // The first event is the composition itself. The second is the commit made on losing focus,
    // without any SDL_TEXTINPUT having been pushed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, InputEvent::Type::TextInput);
    EXPECT_EQ(events[1].text, "글");
    // The input method hands the syllable over when the window comes back: it is typed once only.
    push(text_event(SDL_TEXTINPUT, "글"));
    // Ordinary text after the late commit must get through, so just the repeated syllable is
    // dropped.
    push(text_event(SDL_TEXTINPUT, "a"));
    app->frame();
    ASSERT_EQ(app->input().events.size(), 1u);
    EXPECT_EQ(app->input().events[0].text, "a");
    app->stop_text_input();
}

TEST_F(AppPump, UserArgumentsAreKeptInOrder) {
    const std::vector<std::string> expected = {"--bots=2", "x"};
    // Arguments that look like options are kept as they are, next to plain ones.
    EXPECT_EQ(app->user_args(), expected);
    EXPECT_FALSE(app->is_mobile());
}

TEST(AppHeadless, AnUnopenedAppStillStepsItsTree) {
    Tree tree;
    FakeClock clock;
    App app(tree, {}, &clock);
    // The first frame has no earlier one to measure from and adds no time, so the total below is
    // just the 0.05 seconds.
    EXPECT_TRUE(app.frame());
    clock.advance_sec(0.05);
    EXPECT_TRUE(app.frame());
    EXPECT_EQ(tree.frame(), 2u);
    EXPECT_NEAR(tree.time(), 0.05, 1e-9);
    tree.quit();
    EXPECT_FALSE(app.frame());
}

TEST(AppHeadless, TheLoopEndsWithTheExitCodeTheTreeWasGiven) {
    for (const int code : {0, 3}) {
        Tree tree;
        FakeClock clock;
        App app(tree, {}, &clock);
        app.max_fps = 0;
        // The fake clock stands still here, so a timer of 0 seconds must fire without time
        // passing, or run() would not return. The code 3 shows that the value given to quit() is
        // passed through.
        tree.root()->create_timer(0.0, [&] { tree.quit(code); });
        EXPECT_EQ(app.run(), code);
    }
}

}  // namespace
