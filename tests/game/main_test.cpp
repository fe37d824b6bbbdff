/*
 * Checks command line parsing, the render scale rule and the screen holder Main, without building
 * the full program. The holder tests use a real App, Net and Tree but replace the menu and world
 * with ProbeScreen objects, which write what happens to them into a shared Log. A test raises a
 * signal on net or app, reads Main's current screen and the log, then calls tree.step() to reach
 * the end of the frame, where queued screens are freed. Checks made before and after that step
 * therefore expect different counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/platform/app.h"
#include "game/profile/profile.h"
#include "game/session/net.h"
#include "game/shell/command_line.h"
#include "game/shell/main.h"

using namespace game;

namespace {

// An argument needs two leading dashes and is split at its first equals sign, so --a=b=c gives the
// name a and the value b=c. Without an equals sign the value is 1, and a repeated name keeps the
// last value.
TEST(MainArgs, ReadsTheCommandLine) {
    struct Case {
        std::vector<std::string> argv;
        Args expected;
    };
    const Case cases[] = {
        {{"--bots=3"}, {{"bots", "3"}}},
        {{"--act"}, {{"act", "1"}}},
        {{"--shots="}, {{"shots", ""}}},
        {{"--a=b=c"}, {{"a", "b=c"}}},
        {{"-x", "x", "-", ""}, {}},
        {{"--bots=3", "--bots=5"}, {{"bots", "5"}}},
        {{"--name=김철수", "--map=2", "--act"}, {{"name", "김철수"}, {"map", "2"}, {"act", "1"}}},
        {{"--touchui"}, {{"touchui", "1"}}},
        {{"--=v", "--"}, {{"", "1"}}},
    };
    for (const Case& c : cases) {
        // The joined arguments are built only to name the failing case in the output.
        std::string shown;
        for (const auto& a : c.argv) shown += a + " ";
        EXPECT_EQ(parse_args(c.argv), c.expected) << shown;
    }
}

// The whole text must be a number that fits the type asked for. So 3x and a leading space fall
// back, 12.5 falls back for the whole number but not for the real one, and 99999999999 is too
// large for an int yet fine as a double.
TEST(MainArgs, ANumberThatIsNoNumberFallsBackToTheDefault) {
    struct Case {
        const char* arg;
        int whole;
        double real;
    };
    // Defaults: 4 and 30.
    const Case cases[] = {
        {"--v=3", 3, 3.0},      {"--v=abc", 4, 30.0}, {"--v=", 4, 30.0},
        {"--v=3x", 4, 30.0},    {"--v=-2", -2, -2.0}, {"--v=12.5", 4, 12.5},
        {"--v= 7", 4, 30.0},    {"--v=inf", 4, 30.0}, {"--v=99999999999", 4, 99999999999.0},
        {"--other=5", 4, 30.0},
    };
    for (const Case& c : cases) {
        const Args args = parse_args({c.arg});
        EXPECT_EQ(arg_int(args, "v", 4), c.whole) << c.arg;
        EXPECT_DOUBLE_EQ(arg_real(args, "v", 30.0), c.real) << c.arg;
    }
    EXPECT_EQ(arg_text(parse_args({"--ip=10.0.0.2"}), "ip", "127.0.0.1"), "10.0.0.2");
    EXPECT_EQ(arg_text(parse_args({}), "ip", "127.0.0.1"), "127.0.0.1");
}

// This check looks at the raw arguments, not the parsed ones, so --touchui=1 does not count
// although parsing would give it the same value as --touchui.
TEST(MainArgs, OnlyTheExactTouchUiArgumentForcesTouchControls) {
    EXPECT_TRUE(forces_touch_ui({"--bots=1", "--touchui"}));
    EXPECT_FALSE(forces_touch_ui({"--touchui=1"}));
    EXPECT_FALSE(forces_touch_ui({"-touchui", "touchui", "--touchuix"}));
}

// The scale is the square root of 1920 x 1080 over the screen's pixels, held between 0.6 and 1,
// and applies to mobile only. For 2400 x 1080 the ratio is 0.8, so the scale is about 0.894. A
// screen of 0 x 0 must give 1 and not divide by zero.
TEST(RenderScale, LowersOnlyLargeMobileScreens) {
    struct Case {
        bool mobile;
        int w, h;
        float scale;
    };
    const Case cases[] = {
        {true, 3840, 1080, std::sqrt(0.5f)},  // twice the pixels of 1920 x 1080
        {true, 3840, 2160, 0.6f},             // four times: 0.5 clamped
        {true, 7680, 4320, 0.6f},
        {true, 1920, 1080, 1.0f},
        {true, 1280, 720, 1.0f},
        {true, 2400, 1080, std::sqrt(1920.0f * 1080.0f / (2400.0f * 1080.0f))},
        {true, 0, 0, 1.0f},
        {false, 3840, 2160, 1.0f},
        {false, 7680, 4320, 1.0f},
        {false, 800, 600, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(render_scale_for(c.mobile, c.w, c.h), c.scale, 1e-5)
            << (c.mobile ? "mobile " : "desktop ") << c.w << "x" << c.h;
}

// What the test screens saw; it outlives them.
struct Log {
    // alive goes up in the ProbeScreen constructor and down in its destructor, so it shows when a
    // screen is really freed and not just replaced.
    int menus_made = 0, worlds_made = 0, backs = 0, alive = 0;
    std::vector<std::string> messages;
    // Runs parallel to messages: entry i tells whether message i arrived when the screen was
    // already in the tree and had its holder.
    std::vector<bool> message_when_inside_tree;
    std::string last_back;
};

class ProbeScreen : public Screen {
  public:
    ProbeScreen(Log& log, std::string kind) : _log(log), kind(std::move(kind)) { ++_log.alive; }
    ~ProbeScreen() override { --_log.alive; }
    void on_back() override {
        ++_log.backs;
        _log.last_back = kind;
    }
    void set_message(const std::string& msg) override {
        _log.messages.push_back(msg);
        _log.message_when_inside_tree.push_back(is_inside_tree() && holder != nullptr);
    }
    // Lets a test run code from inside the screen's own update; when left empty, process() does
    // nothing.
    std::function<void()> on_process;
    void process(double) override {
        if (on_process) on_process();
    }

  private:
    Log& _log;

  public:
    std::string kind;
};

class MainShell : public ::testing::Test {
  protected:
    // Gives Main factories that count their calls, and returns a pointer that the tree owns, valid
    // until that node is freed. The App must exist first because Main takes a reference to it.
    Main* start(std::vector<std::string> argv, bool with_auto = false) {
        app = std::make_unique<tob::App>(tree, std::move(argv));
        Main::Screens screens;
        screens.menu = [this](Main&) {
            ++log.menus_made;
            return std::make_unique<ProbeScreen>(log, "menu");
        };
        screens.world = [this](Main&) {
            ++log.worlds_made;
            return std::make_unique<ProbeScreen>(log, "world");
        };
        // Left unset otherwise, so the plain tests also cover a start without an auto mode.
        if (with_auto) screens.auto_mode = [this](Main&) { ++auto_runs; };
        return tree.root()->add<Main>(*app, net, std::move(screens));
    }
    // Gives null both when there is no current screen and when it is not a ProbeScreen.
    ProbeScreen* shown(Main* m) { return dynamic_cast<ProbeScreen*>(m->current()); }

    // The order of these members matters: net is built from transports, clock and profile, and the
    // App made in start() uses tree, so it has to be destroyed before tree.
    tob::FakeClock clock;
    tob::MemoryNetwork transports{clock};
    Profile profile{std::filesystem::temp_directory_path() / "tob_main_test_no_settings"};
    Net net{transports, clock, profile};
    tob::Tree tree;
    std::unique_ptr<tob::App> app;
    Log log;
    int auto_runs = 0;
};

TEST_F(MainShell, NormalStartShowsAMenuWithoutMessageAfterItWasAdded) {
    Main* m = start({"--bots=2", "x"});
    ASSERT_NE(shown(m), nullptr);
    EXPECT_EQ(shown(m)->kind, "menu");
    EXPECT_EQ(shown(m)->holder, m);
    EXPECT_EQ(shown(m)->parent(), m);
    // The menu is sent one message even when there is nothing to say, and that message is empty.
    EXPECT_EQ(log.messages, std::vector<std::string>{""});
    EXPECT_EQ(log.message_when_inside_tree, std::vector<bool>{true});
    EXPECT_EQ(m->args().at("bots"), "2");
    EXPECT_EQ(app->render_scale, 1.0f);
}

TEST_F(MainShell, AutoOptionHandsOverToTheTestModeInsteadOfTheMenu) {
    Main* m = start({"--auto=host"}, true);
    EXPECT_EQ(auto_runs, 1);
    EXPECT_EQ(log.menus_made, 0);
    // With an auto mode at work Main shows no screen at all, so current() may be null.
    EXPECT_EQ(m->current(), nullptr);
}

TEST_F(MainShell, NetEventsSwapScreensAndTheOldOneIsFreedAtTheEndOfTheFrame) {
    Main* m = start({});
    tree.step(1.0 / 60);
    struct Step {
        std::function<void()> raise;
        const char* kind;
        const char* message;  // null: the new screen gets no message
    };
    // The steps build on each other, each starting from the screen the one before left. The last
    // replaces a menu with another menu, so the pointer comparison, not the kind, proves the swap.
    const Step steps[] = {
        {[&] { net.joined_game.emit(); }, "world", nullptr},
        {[&] { net.disconnected.emit("방장과 연결이 끊어졌어요."); }, "menu", "방장과 연결이 끊어졌어요."},
        {[&] { net.join_failed.emit("접속할 수 없어요: 10.0.0.9"); }, "menu", "접속할 수 없어요: 10.0.0.9"},
    };
    for (const Step& s : steps) {
        ProbeScreen* old = shown(m);
        const size_t messages = log.messages.size();
        s.raise();
        ASSERT_NE(shown(m), old);
        EXPECT_EQ(shown(m)->kind, s.kind);
        EXPECT_EQ(log.alive, 2) << "the old screen stays until the frame ends";
        // Reading the old screen is valid only until the next step, which frees it.
        EXPECT_TRUE(old->is_queued_for_deletion());
        tree.step(1.0 / 60);
        EXPECT_EQ(log.alive, 1);
        EXPECT_EQ(m->child_count(), 1u);
        if (s.message) {
            ASSERT_EQ(log.messages.size(), messages + 1);
            EXPECT_EQ(log.messages.back(), s.message);
            EXPECT_TRUE(log.message_when_inside_tree.back());
        } else {
            EXPECT_EQ(log.messages.size(), messages);
        }
    }
}

TEST_F(MainShell, ASwapDuringAScreensOwnUpdateLetsThatUpdateFinish) {
    Main* m = start({});
    ProbeScreen* menu = shown(m);
    bool finished = false;
    menu->on_process = [&] {
        m->go_world();
        // Reads the menu after it was replaced. The running callback is itself stored in that
        // menu, so freeing it inside go_world() would destroy the code's own captures.
        finished = menu->kind == "menu";
    };
    tree.step(1.0 / 60);
    EXPECT_TRUE(finished);
    EXPECT_EQ(shown(m)->kind, "world");
    EXPECT_EQ(log.alive, 1);
}

// Between the swap and the next step both screens are alive, so a menu that was still listening
// would raise backs to 3 instead of 2.
TEST_F(MainShell, BackRequestGoesToTheCurrentScreenOnlyAndNeverQuits) {
    Main* m = start({});
    app->back_requested.emit();
    EXPECT_EQ(log.backs, 1);
    EXPECT_EQ(log.last_back, "menu");
    m->go_world();
    app->back_requested.emit();
    EXPECT_EQ(log.backs, 2) << "the menu being freed must not hear it";
    EXPECT_EQ(log.last_back, "world");
    tree.step(1.0 / 60);
    app->back_requested.emit();
    EXPECT_EQ(log.backs, 3);
    EXPECT_FALSE(tree.quit_requested());
}

TEST_F(MainShell, FreedScreensHearNothingMore) {
    Main* m = start({});
    int heard = 0;
    // Tied to the first menu's lifetime and connected after Main's own handler. Main's handler
    // runs first and queues that menu for freeing, which must already silence this one within the
    // same emission.
    net.join_failed.connect(shown(m)->lifetime(), [&](std::string) { ++heard; });
    net.join_failed.emit("접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.");
    EXPECT_EQ(heard, 0) << "the old menu was replaced before its own handler ran";
    tree.step(1.0 / 60);
    net.join_failed.emit("again");
    tree.step(1.0 / 60);
    EXPECT_EQ(heard, 0);
    // One menu comes from the start and one from each of the two failures.
    EXPECT_EQ(log.menus_made, 3);
    EXPECT_EQ(log.alive, 1);
}

// Freeing Main takes its screen along, hence alive is 0. The signals belong to net and app, which
// live on, so emitting them afterwards would reach a dead object if the connections had stayed.
TEST_F(MainShell, SubscriptionsEndWithTheHolder) {
    Main* m = start({});
    m->queue_free();
    tree.step(1.0 / 60);
    EXPECT_EQ(log.alive, 0);
    net.joined_game.emit();
    app->back_requested.emit();
    EXPECT_EQ(log.worlds_made, 0);
    EXPECT_EQ(log.backs, 0);
}

}  // namespace
