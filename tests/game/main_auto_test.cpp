/*
 * Runs the program's automated mode from its command-line options to its quit request, in
 * simulated time and without a window or files for screenshots. An Instance builds the shell on a
 * shared tree and in-memory network and catches the printed lines, the screenshot paths and the
 * menu messages. The tests then step that tree frame by frame and compare what was caught, along
 * with the exit code. Instances built on the same Peers share one network and one quit request, so
 * a host has to be built before its joiner, and the first run to end stops them both.
 */
#include "game/shell/auto_mode.h"

#include <gtest/gtest.h>

#include "engine/platform/app.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/profile/settings.h"
#include "game/shell/main.h"
#include "game/sound/sfx.h"
#include "game/ui/menu.h"
#include "game/world/world.h"
#include "peers.h"

using namespace game;

namespace {

// A frame of 16.67 ms is what the report lines below show rounded as frame=17.
constexpr double FRAME = 1.0 / 60;

// A menu that only remembers what it was told.
class ProbeMenu : public Screen {
  public:
    // The list belongs to the Instance, so the messages can still be read once the menu that
    // received them is gone.
    explicit ProbeMenu(std::vector<std::string>& messages) : _messages(messages) {}
    void on_back() override {}
    void set_message(const std::string& msg) override { _messages.push_back(msg); }

  private:
    std::vector<std::string>& _messages;
};

// One instance of the program in the test mode: a Net/Game pair of the shared in-memory network,
// a shell with a probe menu and the real world, and the test mode's report and screenshots caught.
struct Instance {
    // Order matters here: the services come from the peer, the app takes the options, and the
    // shell goes in last because it needs all of these. The lambdas hold this, so an Instance has
    // to stay where it was built.
    Instance(testpeers::Peers& peers, const std::string& name, std::vector<std::string> argv,
             bool shot_ok = true) {
        testpeers::Peer& p = peers.add(name);
        net = p.net;
        game = p.game;
        profile = p.profile.get();
        services = std::make_unique<Services>(p.services());
        app = std::make_unique<tob::App>(peers.tree, std::move(argv));
        Main::Screens screens;
        screens.menu = [this](Main&) { return std::make_unique<ProbeMenu>(menu_messages); };
        screens.world = [this](Main&) { return std::make_unique<World>(*services); };
        screens.auto_mode = [this, shot_ok](Main& m) {
            auto mode = std::make_unique<AutoMode>(m, *services);
            // Both hooks are set before the mode joins the shell, so that nothing it prints or
            // shoots from then on escapes the lists.
            mode->out = [this](const std::string& line) { lines.push_back(line); };
            mode->take_shot = [this, shot_ok](const std::string& path, std::function<void(bool)> done) {
                // The path is noted even when shot_ok is false, so shots lists the attempts, while
                // lines shows which of them were reported as written. The answer comes at once,
                // within the call.
                shots.push_back(path);
                done(shot_ok);
            };
            m.add_child(std::move(mode));
        };
        shell = peers.tree.root()->add<Main>(*app, *net, std::move(screens));
    }

    // Keeps just the numbered status lines. A line such as "[auto] shot t01" is left out, since
    // the text has to match from the very start of the line.
    std::vector<std::string> report() const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("[auto] t", 0) == 0) out.push_back(l);
        return out;
    }

    // Plain pointers to objects held by the peer and the tree, so they are valid only as long as
    // the Peers passed to the constructor.
    Net* net = nullptr;
    Game* game = nullptr;
    Profile* profile = nullptr;
    std::unique_ptr<Services> services;
    std::unique_ptr<tob::App> app;
    Main* shell = nullptr;
    std::vector<std::string> lines, shots, menu_messages;
};

struct AutoModeTest : ::testing::Test {
    // Runs until the tree is asked to quit, at most `limit` seconds, in frames of `frame` seconds.
    double run_until_quit(double limit, double frame = FRAME) {
        double t = 0.0;
        // Reaching the limit is not a failure in itself. Callers check quit_requested or the
        // returned simulated seconds to tell a finished run from one that was cut off.
        while (!peers.tree.quit_requested() && t < limit) {
            peers.step(frame);
            t += frame;
        }
        return t;
    }
    testpeers::Peers peers;
};

TEST_F(AutoModeTest, SetUpTakesNameCharacterAndTimesFromTheOptions) {
    Instance a(peers, "x",
               {"--auto=host", "--name=  별", "--char=7", "--hide=3", "--seek=4.5", "--waitphase=2",
                "--hint=9", "--map=5", "--bots=0"});
    // No frame has been stepped yet, so these checks also require the options to take effect while
    // the shell is being built. The blanks in front of the name are kept.
    EXPECT_EQ(a.profile->name, "  별");
    EXPECT_EQ(a.profile->character, 7);
    EXPECT_EQ(a.game->times().hide, 3.0);
    EXPECT_EQ(a.game->times().seek, 4.5);
    EXPECT_EQ(a.game->times().wait, 2.0);
    EXPECT_EQ(a.game->times().hint_every, 9.0);
    EXPECT_EQ(a.game->map_choice(), 5);
    EXPECT_EQ(a.game->round().map_id, 5);
}

// --hide=1e10 once made the host's own timer overflow; no time from the command line reaches the
// round beyond an hour, and hints come at most once a second.
TEST_F(AutoModeTest, TimesFromTheOptionsAreHeldToASaneRange) {
    // One value for each edge: 1e10 and 1e300 land on the upper bound, -5 becomes 0, and a hint
    // interval of 0 is raised to its minimum.
    Instance a(peers, "x",
               {"--auto=host", "--hide=1e10", "--seek=-5", "--waitphase=1e300", "--hint=0", "--bots=0"});
    EXPECT_EQ(a.game->times().hide, MAX_PHASE_TIME);
    EXPECT_EQ(a.game->times().seek, 0.0);
    EXPECT_EQ(a.game->times().wait, MAX_PHASE_TIME);
    EXPECT_EQ(a.game->times().hint_every, AutoMode::MIN_HINT_EVERY);
    EXPECT_LE(a.game->time_left(), MAX_PHASE_TIME);
}

TEST_F(AutoModeTest, DefaultsWithoutOptionsAndTheMenuModeLeavesTheMapAlone) {
    Instance a(peers, "x", {"--auto=menu", "--map=3"});
    EXPECT_EQ(a.profile->name, "Tester");
    EXPECT_EQ(a.profile->character, 0);
    EXPECT_EQ(a.game->times().hide, 30.0);
    EXPECT_EQ(a.game->times().seek, 150.0);
    EXPECT_EQ(a.game->times().wait, 6.0);
    EXPECT_EQ(a.game->times().hint_every, 20.0);
    // -1 is the choice before any map is picked, and it stays so although --map=3 was given.
    EXPECT_EQ(a.game->map_choice(), -1);
}

TEST_F(AutoModeTest, HostAloneReportsFourTimesWhileWaitingThenQuits) {
    Instance a(peers, "h", {"--auto=host", "--bots=0", "--time=8", "--step=2"});
    ASSERT_NE(dynamic_cast<World*>(a.shell->current()), nullptr);
    const double took = run_until_quit(20.0);
    EXPECT_TRUE(peers.tree.quit_requested());
    EXPECT_NEAR(took, 8.0, 0.2);
    // The number after t counts lines, not seconds: 8 s in steps of 2 s make four. The default
    // wait of 6 s shows as 4, 2 and 0 left, and then stays at 0 in the same phase because a host
    // alone without bots starts no round.
    const std::vector<std::string> want = {"[auto] t1 phase=준비 left=4 frame=17 me(role=0 form=-1)",
                                           "[auto] t2 phase=준비 left=2 frame=17 me(role=0 form=-1)",
                                           "[auto] t3 phase=준비 left=0 frame=17 me(role=0 form=-1)",
                                           "[auto] t4 phase=준비 left=0 frame=17 me(role=0 form=-1)"};
    EXPECT_EQ(a.report(), want);
    // The full output equals the report, so nothing besides the status lines was printed.
    EXPECT_EQ(a.lines, want);
    EXPECT_TRUE(a.shots.empty());
    EXPECT_EQ(peers.tree.exit_code(), 0);
}

// A hitch shows in the line of the step it fell in, and only there.
TEST_F(AutoModeTest, EachLineShowsTheLongestFrameSinceTheLineBefore) {
    Instance a(peers, "h", {"--auto=host", "--bots=0", "--time=3", "--step=1"});
    // About 1.4 s of even frames put the 0.2 s hitch between the lines at 1 s and 2 s. Only the
    // second may show 200, and the third shows that the maximum starts afresh after each line.
    for (double t = 0.0; t < 1.4; t += FRAME) peers.step(FRAME);
    peers.step(0.2);
    run_until_quit(10.0);
    const std::vector<std::string> lines = a.report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" frame=17 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" frame=200 "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" frame=17 "), std::string::npos) << lines[2];
}

TEST_F(AutoModeTest, AStepThatTakesNoTimeIsTheDefaultStep) {
    // NaN compares false with every number, so a plain test for zero or less would let it through;
    // it needs its own case.
    for (const char* step : {"--step=0", "--step=-2", "--step=nan"}) {
        // Each value gets a fresh tree and network, so the quit request and the hosted room of the
        // previous pass do not carry over.
        testpeers::Peers run;
        Instance a(run, "h", {"--auto=host", "--bots=0", "--time=8", step});
        double took = 0.0;
        for (; !run.tree.quit_requested() && took < 20.0; took += FRAME) run.step(FRAME);
        EXPECT_NEAR(took, 8.0, 0.2) << step;
        EXPECT_EQ(a.report().size(), 2u) << step;
    }
}

TEST_F(AutoModeTest, HostingOnATakenPortEndsTheRunWithAFailure) {
    // This host has to come first, as it occupies the port that the run then fails to get.
    peers.host("먼저");
    Instance a(peers, "x", {"--auto=host", "--time=2", "--step=1"});
    run_until_quit(10.0);
    ASSERT_TRUE(peers.tree.quit_requested());
    EXPECT_EQ(peers.tree.exit_code(), AutoMode::EXIT_FAILED);
}

TEST_F(AutoModeTest, ReportLinesListTheOtherPawnsWithNameRoleAndForm) {
    Instance host(peers, "방장",
                  {"--auto=host", "--name=방장", "--bots=0", "--time=30", "--step=1", "--waitphase=100"});
    // The joiner's 3 s run ends long before the host's 30 s and quits the tree they share, so both
    // reports stop at t3. With a wait of 100 s both must show 97 left, which means the joiner
    // follows the host's time.
    Instance joiner(peers, "손님", {"--auto=join", "--name=손님", "--time=3", "--step=1"});
    run_until_quit(10.0);
    ASSERT_TRUE(peers.tree.quit_requested());
    const std::vector<std::string> lines = joiner.report();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[auto] t3 phase=준비 left=97 frame=17 me(role=0 form=-1) | 방장 r0 f-1");
    EXPECT_EQ(host.report().back(), "[auto] t3 phase=준비 left=97 frame=17 me(role=0 form=-1) | 손님 r0 f-1");
}

TEST_F(AutoModeTest, ScreenshotsAreNamedByPrefixAndTagAndOnlyWrittenOnesAreReported) {
    // The last argument makes each screenshot fail: the paths are still requested, but no line may
    // claim that one was written.
    Instance a(peers, "x",
               {"--auto=host", "--bots=0", "--time=4", "--step=2", "--shots=/tmp/pics", "--name=a"}, false);
    run_until_quit(10.0);
    EXPECT_EQ(a.shots, (std::vector<std::string>{"/tmp/pics/a_t01.png", "/tmp/pics/a_t02.png"}));
    for (const std::string& l : a.lines) EXPECT_EQ(l.rfind("[auto] shot", 0), std::string::npos) << l;
}

TEST_F(AutoModeTest, MapsModeShowsEveryMapFromAboveAndShootsEach) {
    Instance a(peers, "x", {"--auto=maps", "--shots=pics", "--name=a"});
    auto* world = dynamic_cast<World*>(a.shell->current());
    ASSERT_NE(world, nullptr);
    std::vector<int> shown;
    for (double t = 0; t < 20.0 && !peers.tree.quit_requested(); t += FRAME) {
        // Looked up anew before each frame and noted only when it changes. A map that was skipped,
        // repeated later or shown out of order would make the list differ.
        if (shown.empty() || shown.back() != world->house()->map_id) shown.push_back(world->house()->map_id);
        peers.step(FRAME);
    }
    ASSERT_TRUE(peers.tree.quit_requested());
    std::vector<std::string> want_shots, want_lines;
    std::vector<int> want_maps;
    // The expected lists grow with maps::count(), but the run must still fit into the 20 s limit
    // of the loop above.
    for (int i = 0; i < maps::count(); ++i) {
        want_shots.push_back("pics/a_map" + std::to_string(i) + ".png");
        want_lines.push_back("[auto] shot map" + std::to_string(i));
        want_maps.push_back(i);
    }
    EXPECT_EQ(a.shots, want_shots);
    EXPECT_EQ(a.lines, want_lines);
    EXPECT_EQ(shown, want_maps);
    EXPECT_EQ(a.game->bot_count(), 0);
}

TEST_F(AutoModeTest, WithoutShotsTheMapsModeWritesAndPrintsNothing) {
    Instance a(peers, "x", {"--auto=maps", "--shots="});
    // Shot lines are the whole output of this mode, so without shots the run must be silent and
    // still reach its quit request.
    run_until_quit(20.0);
    EXPECT_TRUE(peers.tree.quit_requested());
    EXPECT_TRUE(a.shots.empty());
    EXPECT_TRUE(a.lines.empty());
}

TEST_F(AutoModeTest, AFailedJoinKeepsItsTimedRunWithoutReportLines) {
    Instance a(peers, "x", {"--auto=10.1.2.3", "--ip=127.0.0.1", "--time=12", "--step=3", "--shots=d"});
    const double took = run_until_quit(30.0);
    EXPECT_NEAR(took, 12.0, 0.2);
    EXPECT_EQ(a.report(), std::vector<std::string>{});
    const std::string failed = "접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.";
    // The failure is printed once, ahead of the first shot, and also reaches the menu. The run
    // then goes on for its 12 s, and steps of 3 s give four shots even though no game was joined.
    EXPECT_EQ(a.lines, (std::vector<std::string>{"[auto] message: " + failed, "[auto] shot t01",
                                                 "[auto] shot t02", "[auto] shot t03", "[auto] shot t04"}));
    EXPECT_EQ(a.menu_messages.back(), failed);
    EXPECT_EQ(a.shots.size(), 4u);
    EXPECT_EQ(peers.tree.exit_code(), AutoMode::EXIT_FAILED);
}

TEST(AutoModeJoin, ARunThatEndsBeforeTheJoinWasAnsweredEndsWithAFailure) {
    // The cable is pulled: the join is neither answered nor timed out before the run's 3 s are up.
    testpeers::Peers cut{tob::MemoryNetwork::Conditions{.cut = true}};
    cut.host("방장");
    Instance a(cut, "x", {"--auto=join", "--time=3", "--step=1"});
    double took = 0.0;
    for (; !cut.tree.quit_requested() && took < 10.0; took += FRAME) cut.step(FRAME);
    ASSERT_TRUE(cut.tree.quit_requested());
    // Guards the premise of the test: had the run outlasted the join timeout, it would have ended
    // with an answered failure rather than a pending join.
    EXPECT_LT(took, Net::JOIN_TIMEOUT);
    EXPECT_EQ(a.lines, std::vector<std::string>{"[auto] never joined"});
    EXPECT_EQ(cut.tree.exit_code(), AutoMode::EXIT_FAILED);
}

TEST_F(AutoModeTest, AJoinerThatGotInEndsItsRunWithoutAFailure) {
    peers.host("방장");
    Instance a(peers, "x", {"--auto=join", "--time=2", "--step=1"});
    run_until_quit(10.0);
    ASSERT_TRUE(peers.tree.quit_requested());
    EXPECT_EQ(a.report().size(), 2u);
    // The counterpart of the failed joins above: a joiner that got in leaves the exit code at 0.
    EXPECT_EQ(peers.tree.exit_code(), 0);
}

TEST_F(AutoModeTest, DiscoverWithoutAnyHostPrintsTheEmptyTableAndQuitsAfterTenSeconds) {
    // Frames as long as the app ever steps do not shorten the waits.
    for (const double frame : {FRAME, tob::App::MAX_FRAME_DT}) {
        testpeers::Peers run;
        Instance a(run, "x", {"--auto=discover", "--time=30"});
        double took = 0.0;
        for (; !run.tree.quit_requested() && took < 30.0; took += frame) run.step(frame);
        // Both --time and the loop's limit are 30 s, so an end near 10 s can only come from the
        // search giving up. The tolerance leaves room for overshoot with the longer frames.
        EXPECT_NEAR(took, 10.0, 0.3) << frame;
        EXPECT_EQ(a.lines, std::vector<std::string>{"[auto] discovered hosts: {}"});
        EXPECT_EQ(run.tree.exit_code(), AutoMode::EXIT_FAILED) << "nothing found, nothing joined";
    }
}

TEST_F(AutoModeTest, ActMakesTheLocalPlayerUseItsActionAtEveryStep) {
    // The pass without --act is the control: it shows that the disguise comes from the option and
    // not from standing beside the prop.
    for (const bool act : {false, true}) {
        testpeers::Peers run;
        // The wait of 0.1 s brings the hiding phase on quickly, and its 30 s outlast the 2 s run,
        // so the phase does not change under the test.
        std::vector<std::string> argv = {"--auto=host", "--bots=3",        "--time=2", "--step=1",
                                         "--map=0",     "--waitphase=0.1", "--hide=30"};
        if (act) argv.push_back("--act");
        Instance a(run, "x", argv);
        auto* world = dynamic_cast<World*>(a.shell->current());
        ASSERT_NE(world, nullptr);
        while (a.game->round().phase != HIDE) run.step(FRAME);
        ASSERT_EQ(world->me()->role, HIDER) << "the draw of roles changed; pick another bot count";
        // Beside a prop, a hider's action disguises it as that prop.
        const PropRecord& prop = world->house()->props.front();
        // One unit beyond the prop's radius puts the player outside the prop but still near enough
        // to use it.
        world->me()->teleport(prop.pos + glm::vec3(prop.radius + 1.0f, 0.0f, 0.0f));
        for (double t = 0; t < 5.0 && !run.tree.quit_requested(); t += FRAME) run.step(FRAME);
        ASSERT_EQ(a.report().size(), 2u);
        const std::string disguised = "me(role=0 form=" + std::to_string(prop.type) + ")";
        // Compares the match with act, so the disguise has to appear with the option and be
        // missing without it. The second line is used because it comes a full step after the
        // first.
        EXPECT_EQ(a.report()[1].find(disguised) != std::string::npos, act) << a.report()[1];
    }
}

// An automated run plays under its own name through the real menu, but the player's saved name
// and character stay as they were.
TEST(AutoModeSettings, NoRunWritesThePlayersNameOrCharacter) {
    for (const char* mode : {"--auto=menu", "--auto=host", "--auto=join", "--auto=discover"}) {
        testpeers::TempDir dir;
        // Written before the profile and the shell exist, so that any difference found at the end
        // was made by the run.
        ASSERT_TRUE(save_settings(dir.path, {"철수", 3}));
        Sfx sfx;
        tob::FakeClock clock;
        tob::MemoryNetwork network{clock};
        tob::Tree tree;
        Profile profile(dir.path);
        Net* net = tree.root()->add<Net>(network, clock, profile);
        Game* game = tree.root()->add<Game>(*net);
        const Services services{*net, *game, profile, &sfx};
        tob::App app{tree, {mode, "--time=1", "--step=1", "--bots=0"}};
        Main::Screens screens;
        screens.menu = [&](Main&) { return std::make_unique<Menu>(services); };
        screens.world = [&](Main&) { return std::make_unique<World>(Services{*net, *game, profile}); };
        screens.auto_mode = [&](Main& m) {
            auto run = std::make_unique<AutoMode>(m, services);
            run->out = [](const std::string&) {};
            m.add_child(std::move(run));
        };
        tree.root()->add<Main>(app, *net, std::move(screens));
        // The limit has to exceed 10 s, because the discover run searches that long before it
        // quits, despite --time=1.
        for (double t = 0; t < 15.0 && !tree.quit_requested(); t += FRAME) {
            // Nothing here ties the clock to the tree, so both have to move by the same amount;
            // otherwise the network would see no time pass.
            clock.advance_sec(FRAME);
            tree.step(FRAME);
        }
        EXPECT_TRUE(tree.quit_requested()) << mode;
        EXPECT_EQ(profile.name, "Tester") << mode;
        // Read back from the folder and not from the profile, which holds the run's own name in
        // memory.
        const PlayerSettings saved = load_settings(dir.path);
        EXPECT_EQ(saved.name, "철수") << mode;
        EXPECT_EQ(saved.char_, 3) << mode;
    }
}

}  // namespace
