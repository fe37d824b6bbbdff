/*
 * Starts the game program on SDL's dummy video driver and checks how its services, screens and
 * saved options work together. The fixture points the user data folder at a temporary place; a
 * test then builds a Program, emits signals or calls a screen directly, and runs frames by hand
 * with app().frame(). A screen swap shows at once in main().current(), but the old screen leaves
 * the tree only when a frame ends, so some tests run a frame before they count children.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/net/udp_socket_memory.h"
#include "game/pawns/camera_rig.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"
#include "game/shell/picture.h"
#include "game/shell/program.h"
#include "game/ui/fps_display.h"
#include "game/ui/menu.h"
#include "game/ui/menu_preview.h"
#include "game/world/world.h"

using namespace game;

namespace {

// Every program here has no datagram network: the join dialog must never scan the real network.
class ProgramStart : public ::testing::Test {
  protected:
    // The environment must be set before a Program is built, so the test bodies build it and the
    // fixture does not.
    void SetUp() override {
        // One folder per process: CTest runs these tests side by side.
        _data =
            std::filesystem::temp_directory_path() / ("tob_program_test_data_" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by a run that ended early could still hold
        // settings and change the start state.
        std::filesystem::remove_all(_data);
        // The last argument 1 replaces a value already in the environment; with 0 the user's real
        // data folder could stay in use.
        setenv("XDG_DATA_HOME", _data.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override { std::filesystem::remove_all(_data); }
    std::filesystem::path _data;
};

// The child order is pinned by address. A null datagram network still leaves a discovery node in
// its place, so the count stays five.
TEST_F(ProgramStart, ServicesComeBeforeTheScreenHolderAndTheMenuShowsWithoutGl) {
    Program p({"--bots=2"}, nullptr);
    tob::Node* root = p.tree().root();
    ASSERT_EQ(root->child_count(), 5u);
    EXPECT_EQ(root->child(0), &p.net());
    EXPECT_EQ(root->child(1), &p.discovery());
    EXPECT_EQ(root->child(2), &p.game());
    EXPECT_EQ(root->child(3), &p.main());
    EXPECT_EQ(root->child(4), &p.fps());
    EXPECT_FALSE(p.fps().shown()) << "the frame rate is off until asked for";
    EXPECT_EQ(p.main().args().at("bots"), "2");
    EXPECT_FALSE(p.app().has_gl());
    EXPECT_NE(dynamic_cast<Menu*>(p.main().current()), nullptr);
    EXPECT_TRUE(p.app().frame());
    // The menu with no dialog open ends the program on the back request.
    p.app().back_requested.emit();
    // frame() returns false once the program is to end, so the true before the request and the
    // false after it show that the request was the cause.
    EXPECT_FALSE(p.app().frame());
}

// Visibility is read before any frame, after one and after two, so a preview that comes too early
// fails as well as one that comes too late.
TEST_F(ProgramStart, TheFirstFrameShowsTheMenuBeforeItsPreviewWhichTheSecondDraws) {
    Program p({}, nullptr);
    auto* menu = dynamic_cast<Menu*>(p.main().current());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->preview_view()->visible);
    p.app().frame();
    EXPECT_FALSE(menu->preview_view()->visible);
    p.app().frame();
    EXPECT_TRUE(menu->preview_view()->visible);
}

TEST_F(ProgramStart, AJoinFailureWithTheJoinDialogOpenGivesAFreshMenuWithTheMessage) {
    Program p({}, nullptr);
    p.app().frame();
    // The join dialog would scan this machine's real networks.
    p.discovery().datagrams = nullptr;
    auto* first = dynamic_cast<Menu*>(p.main().current());
    ASSERT_NE(first, nullptr);
    first->open_join();
    ASSERT_TRUE(first->join_layer->visible);
    const std::string msg = "접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.";
    p.net().join_failed.emit(msg);
    auto* fresh = dynamic_cast<Menu*>(p.main().current());
    ASSERT_NE(fresh, nullptr);
    // The old menu is only queued for freeing here, as no frame has run since the swap, so the new
    // one cannot have been given the same address.
    EXPECT_NE(fresh, first);
    EXPECT_FALSE(fresh->join_layer->visible);
    EXPECT_EQ(fresh->msg_label->text, msg);
    p.app().frame();
    EXPECT_EQ(p.main().child_count(), 1u) << "the old menu is gone after the frame";
}

TEST_F(ProgramStart, TheJoinDialogSearchesThroughTheProgramsDatagramNetwork) {
    auto datagrams = std::make_unique<tob::MemoryDatagramNetwork>();
    // The plain pointer is taken before the move, because the unique_ptr is null afterwards and
    // the test still has to look at the sockets.
    tob::MemoryDatagramNetwork* memory = datagrams.get();
    Program p({}, std::move(datagrams));
    auto* menu = dynamic_cast<Menu*>(p.main().current());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(p.discovery().mode(), Discovery::OFF);
    menu->open_join();
    EXPECT_EQ(p.discovery().mode(), Discovery::SCAN);
    EXPECT_FALSE(memory->sockets().empty());
    menu->on_back();
    EXPECT_EQ(p.discovery().mode(), Discovery::OFF) << "closing the dialog stops the search";
}

// With the menu shown a single back request ends the program; with the world shown frame() must
// stay true after three in a row.
TEST_F(ProgramStart, BackWhileTheWorldIsShownNeverQuits) {
    Program p({}, nullptr);
    p.main().go_world();
    p.app().frame();
    for (int i = 0; i < 3; ++i) {
        p.app().back_requested.emit();
        EXPECT_TRUE(p.app().frame());
    }
}

TEST_F(ProgramStart, TheWorldGetsTheEventsThatTheInterfaceLeaves) {
    Program p({}, nullptr);
    p.main().go_world();
    p.app().frame();
    auto* world = dynamic_cast<World*>(p.main().current());
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->input(), &p.app().input());
    ASSERT_NE(world->cam(), nullptr);
    const float start = world->cam()->dist;
    bool interface_takes = true;
    // The flag is captured by reference, so changing it later switches the same handler from
    // taking events to leaving them.
    p.app().interface_input = [&](const tob::InputEvent&) { return interface_takes; };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    SDL_PushEvent(&wheel);
    p.app().frame();
    EXPECT_EQ(world->cam()->dist, start) << "the interface took the wheel";
    interface_takes = false;
    // SDL copies a pushed event into its queue, so the same struct can be sent again unchanged.
    SDL_PushEvent(&wheel);
    p.app().frame();
    EXPECT_LT(world->cam()->dist, start);
}

TEST_F(ProgramStart, SavedOptionsApplyOnStartAndEveryChangeAppliesAtOnce) {
    std::filesystem::create_directories(_data / "tobbelin");
    {
        std::ofstream f(_data / "tobbelin" / SETTINGS_FILE);
        f << "[player]\nname = \"솔\"\n[options]\nvolume = 50\nquality = \"low\"\nsensitivity = 200\n";
    }
    Program p({}, nullptr);
    EXPECT_EQ(p.profile().name, "솔");
    // Volume 50 gives a gain of 0.25, which fits (50 / 100) squared and not a linear 0.5.
    EXPECT_FLOAT_EQ(p.sfx().master_gain(), 0.25f);
    EXPECT_FLOAT_EQ(p.app().render_scale, picture_for(Quality::LOW, 1.0f).render_scale);
    EXPECT_LT(p.app().render_scale, 1.0f);
    Options o = p.options().get();
    o.mute = true;
    o.quality = Quality::MEDIUM;
    // The local copy has no effect until set() is called; sound and picture are then checked
    // without a frame in between.
    p.options().set(o);
    EXPECT_EQ(p.sfx().master_gain(), 0.0f);
    EXPECT_EQ(p.app().render_scale, 1.0f);
    o.show_fps = true;
    p.options().set(o);
    EXPECT_TRUE(p.fps().shown());
    p.main().go_world();
    p.app().frame();
    auto* world = dynamic_cast<World*>(p.main().current());
    ASSERT_NE(world, nullptr);
    // Sensitivity is a percentage: 200 in the settings becomes a factor of 2.0 on the camera, and
    // 50 further down becomes 0.5.
    EXPECT_FLOAT_EQ(world->cam()->sensitivity, 2.0f);
    o.invert_y = true;
    o.sensitivity = 50;
    p.options().set(o);
    p.app().frame();
    EXPECT_FLOAT_EQ(world->cam()->sensitivity, 0.5f);
    EXPECT_TRUE(world->cam()->invert_y);
}

// The second argument is the device's own scale. MEDIUM keeps it, LOW goes below it, and HIGH
// gives 1.0 even where the device's own scale is 0.71.
TEST_F(ProgramStart, PictureQualitiesAroundTheDevicesOwnScale) {
    EXPECT_EQ(picture_for(Quality::MEDIUM, 1.0f).render_scale, 1.0f);
    EXPECT_EQ(picture_for(Quality::MEDIUM, 1.0f).shadow_resolution, 1024) << "today's picture";
    EXPECT_EQ(picture_for(Quality::MEDIUM, 0.71f).render_scale, 0.71f) << "a large phone screen";
    EXPECT_LT(picture_for(Quality::LOW, 0.71f).render_scale, 0.71f);
    EXPECT_LT(picture_for(Quality::LOW, 1.0f).shadow_resolution, 1024);
    EXPECT_EQ(picture_for(Quality::HIGH, 0.71f).render_scale, 1.0f);
    EXPECT_GT(picture_for(Quality::HIGH, 1.0f).shadow_resolution, 1024);
}

TEST_F(ProgramStart, EndingWithNodesQueuedForFreeingIsClean) {
    auto p = std::make_unique<Program>(std::vector<std::string>{}, nullptr);
    p->app().frame();
    // No frame follows, so the node is still queued when the Program is destroyed. The test passes
    // if that destruction does not crash.
    p->main().add<tob::Node>()->queue_free();
    p.reset();
    SUCCEED();
}

}  // namespace
