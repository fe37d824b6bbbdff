// Draws the in-round HUD over a running round through the real renderer and checks what lands on
// screen. With TOB_UI_SHOTS set to a directory, every picture is also written there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/rng.h"
#include "engine/net/udp_socket.h"
#include "engine/platform/screenshot.h"
#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "engine/render/view_cover.h"
#include "engine/ui/ui_root.h"
#include "frame_shot.h"
#include "game/profile/options.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/fps_display.h"
#include "game/ui/hud.h"
#include "game/ui/page_link_card.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/qr_read.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A device on a home network, for the addresses the host's pause menu shows.
class HomeLan : public tob::DatagramNetwork {
  public:
    std::unique_ptr<tob::DatagramSocket> open(uint16_t) override { return nullptr; }
    std::vector<tob::InterfaceAddress> interfaces() const override {
        return {{"wlan0", "192.168.0.5", "255.255.255.0", "192.168.0.255"}};
    }
};

struct Shot {
    tob::Image picture;
    glm::ivec2 size;
    float scale;
    // The colour at a point in canvas pixels.
    glm::vec3 at(glm::vec2 canvas_px) const {
        glm::ivec2 p = glm::clamp(glm::ivec2(canvas_px * scale), glm::ivec2(0), size - 1);
        return glm::vec3(picture.get_pixel(p.x, p.y));
    }
};

class HudRender : public ::testing::TestWithParam<glm::ivec2> {
  protected:
    void SetUp() override {
        std::string why;
        size = GetParam();
        gl = tob::HeadlessGl::create(size, &why);
        if (!gl) GTEST_SKIP() << "no GL context here (" << why << ")";
        renderer = tob::Renderer::create(&why);
        ASSERT_TRUE(renderer) << why;
        ui.set_window_size(size);
        // Spawn points and bots draw from the program-wide generator: seeded, every run shows the
        // same scene behind the HUD, so colour checks against the scene cannot flicker.
        tob::global_rng().seed(7);
        host = &peers.host("지우", 3);
        host->discovery->datagrams = &lan;
        RoundStage::times(*host->game).hide = 1000.0;
        RoundStage::times(*host->game).wait = 1000.0;
    }
    void TearDown() override {
        if (world) world->queue_free();
        peers.tree.step(0.0);
        renderer.reset();
        gl.reset();
    }

    // The world screen of `p` with a HUD whose touch controls are drawn or not.
    void open_world(testpeers::Peer& p, bool touch_shown = false) {
        Services services = p.services(&sfx);
        services.options = &options;
        world = peers.tree.root()->add<World>(p.services(), [this, services, touch_shown] {
            auto h = std::make_unique<Hud>(services, std::make_unique<TouchControls>(touch_shown));
            hud = h.get();
            return HudMade::of(std::move(h));
        });
        frames(3);
    }
    // The host's round in phase `ph` with `left` seconds to go; the local player has `role`, the
    // first bot seeks and the others hide.
    void stage(int ph, int role, double left) {
        RoundStage::phase(*host->game, host->net->my_id(), host->net->server_time(), ph, role, left);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) peers.tree.step(FRAME);
    }

    Shot shoot(const std::string& name) {
        // The level shows once the renderer has it ready behind the cover; here with no fade.
        world->cover()->fade_seconds = 0.0;
        for (int i = 0; i < 50 && !world->cover()->world_ready(); ++i) renderer->draw({world, size});
        peers.tree.step(FRAME);
        return {draw_frame(*renderer, ui, world, size, name), size, ui.scale()};
    }
    glm::vec2 inside(const tob::Control* c, glm::vec2 frac) const {
        return c->global_position() + c->size() * frac;
    }

    glm::ivec2 size;
    std::unique_ptr<tob::HeadlessGl> gl;
    std::unique_ptr<tob::Renderer> renderer;
    testpeers::Peers peers;
    tob::UiRoot ui{peers.tree};
    Sfx sfx;
    HomeLan lan;
    testpeers::TempDir dir;
    OptionsStore options{dir.path};
    testpeers::Peer* host = nullptr;
    World* world = nullptr;
    Hud* hud = nullptr;
};

bool near(glm::vec3 a, glm::vec3 b, float tol = 0.06f) {
    glm::vec3 d = glm::abs(a - b);
    return d.r <= tol && d.g <= tol && d.b <= tol;
}

}  // namespace

TEST_P(HudRender, EachPhaseForAHider) {
    open_world(*host);
    Shot wait = shoot("hud_wait_hider");
    // The role chip's blue under its text's left edge.
    glm::vec3 chip = wait.at(inside(hud->widgets().chip, {0.06f, 0.5f}));
    EXPECT_GT(chip.b, 0.6f) << glm::to_string(chip);
    EXPECT_LT(chip.r, 0.3f);
    stage(HIDE, HIDER, 24.0);
    shoot("hud_hide_hider");
    stage(SEEK, HIDER, 95.0);
    hud->set_action("변신|의자", {0.2f, 0.8f, 0.4f, 1.0f});
    shoot("hud_seek_hider");
    stage(RESULT, HIDER, 8.0);
    RoundResult reveal{1, HIDER, {}};
    reveal.fates[1] = {"지우", true, false, "", 0, 2};
    reveal.fates[BOT_BASE] = {"봇 토리", true, true, "봇 뭉치", 42, 0};
    reveal.fates[BOT_BASE + 1] = {"봇 뭉치", false, false, "", 0, 1};
    hud->show_result(reveal, "집", true);
    Shot result = shoot("hud_result_won");
    // Just inside the panel's left edge against just outside it, in the same frame: whatever the
    // scene behind shows, the panel darkens it.
    const glm::vec3 open = result.at(inside(hud->widgets().result, {-0.03f, 0.5f}));
    const glm::vec3 panel = result.at(inside(hud->widgets().result, {0.02f, 0.5f}));
    EXPECT_LT(panel.r + panel.g + panel.b, 0.6f * (open.r + open.g + open.b))
        << "the result sits on a dark panel";
}

TEST_P(HudRender, BlindfoldThenSeekingForASeeker) {
    open_world(*host, true);
    stage(HIDE, SEEKER, 29.2);
    hud->round_intro(SEEKER, "집");
    Shot blind = shoot("hud_hide_seeker_blindfold");
    EXPECT_TRUE(near(blind.at({30.0f, 400.0f}), {0.03f, 0.03f, 0.06f}, 0.04f));
    // Not even the round's intro text shows through.
    const tob::Rect2 intro = hud->widgets().message->global_rect();
    ASSERT_FALSE(hud->widgets().message->text.empty());
    float worst = 0.0f;
    for (float y = intro.pos.y; y < intro.pos.y + 60.0f; y += 1.0f)
        for (float x = intro.pos.x; x < intro.pos.x + intro.size.x; x += 1.0f)
            worst = std::max(worst, glm::length(blind.at({x, y}) - glm::vec3(0.03f, 0.03f, 0.06f)));
    EXPECT_LE(worst, 0.01f);
    EXPECT_TRUE(near(blind.at(ui.canvas_size() - glm::vec2(30.0f)), {0.03f, 0.03f, 0.06f}, 0.04f));
    stage(SEEK, SEEKER, 15.0);
    hud->set_action("잡기!", {1.0f, 0.3f, 0.25f, 1.0f});
    Shot seek = shoot("hud_seek_seeker_touch");
    EXPECT_FALSE(near(seek.at({30.0f, 400.0f}), {0.03f, 0.03f, 0.06f}, 0.04f)) << "the blindfold is gone";
    // A hider's whistle button beside the action, drawn in its own colour. The seeking bot
    // beside the player has just missed: dizzy, with stars, it cannot catch the player meanwhile.
    ASSERT_TRUE(host->game->do_catch(BOT_BASE, NO_PAWN));
    stage(SEEK, HIDER, 40.0);
    hud->set_action("변신|의자", {0.15f, 0.55f, 0.95f, 1.0f});
    Shot whistle = shoot("hud_seek_hider_touch");
    const glm::vec3 button = whistle.at(hud->touch()->taunt_center() + glm::vec2(0.0f, -40.0f));
    EXPECT_GT(button.b, button.g + 0.2f) << "the whistle's purple: " << glm::to_string(button);
    stage(RESULT, SEEKER, 8.0);
    RoundResult reveal{1, HIDER, {}};
    reveal.fates[1] = {"지우", false, false, "", 0, 0};
    reveal.fates[BOT_BASE] = {"봇 토리", true, false, "", 0, 2};
    hud->show_result(reveal, "집", false);
    shoot("hud_result_lost");
}

TEST_P(HudRender, TheKeyHintIsOneLineAcrossTheCanvasAndTheFrameRateShowsInTheCorner) {
    open_world(*host);
    auto* fps = peers.tree.root()->add<FpsDisplay>();
    fps->set_shown(true);
    stage(SEEK, HIDER, 95.0);
    frames(70);
    Shot s = shoot("hud_fps");
    const tob::Label* hint = hud->widgets().key_hint;
    EXPECT_EQ(hint->lines().size(), 1u);
    EXPECT_LE(hint->global_position().x + hint->size().x, tob::UiRoot::BASE_SIZE.x - 12.0f);
    hud->pad_active = [] { return true; };
    shoot("hud_pad_hint");
    EXPECT_NE(hint->text.find("A"), std::string::npos);
    EXPECT_EQ(hint->lines().size(), 1u);
    EXPECT_LE(hint->global_position().x + hint->size().x, tob::UiRoot::BASE_SIZE.x - 12.0f);
    EXPECT_EQ(fps->text()->text, FpsDisplay::format(60, 1000.0 * FRAME));
    const tob::Rect2 r = fps->text()->global_rect();
    EXPECT_LE(r.pos.y + r.size.y, ui.canvas_size().y);
    EXPECT_LT(r.pos.x, 20.0f);
    // White text with a black outline: some of its pixels are near white.
    bool light = false;
    for (float x = r.pos.x; x < r.pos.x + r.size.x; x += 1.0f)
        light = light || glm::all(glm::greaterThan(s.at({x, r.pos.y + r.size.y * 0.5f}), glm::vec3(0.8f)));
    EXPECT_TRUE(light);
    fps->queue_free();
}

TEST_P(HudRender, PauseMenuAsHostAndAsClient) {
    open_world(*host);
    hud->toggle_pause();
    Shot paused = shoot("hud_pause_host");
    glm::vec3 resume = paused.at(inside(hud->widgets().resume, {0.04f, 0.5f}));
    EXPECT_TRUE(near(resume, {0.0f, 0.62f, 0.38f}, 0.08f)) << glm::to_string(resume);
    EXPECT_LE(hud->widgets().leave->global_position().y + hud->widgets().leave->size().y, ui.canvas_size().y)
        << "the host's pause menu fits on the screen";
    EXPECT_EQ(hud->widgets().settings_btn->global_position().y, hud->widgets().leave->global_position().y);
    glm::vec3 picked = paused.at(inside(hud->map_buttons()[0], {0.08f, 0.5f}));
    EXPECT_TRUE(near(picked, {0.0f, 0.62f, 0.38f}, 0.08f)) << "랜덤 is the chosen map";
    world->queue_free();
    world = nullptr;
    peers.tree.step(0.0);

    testpeers::Peer& client = peers.join("민수");
    for (int i = 0; i < 600 && (!client.net->online || client.game->round().participants.empty()); ++i)
        peers.step(FRAME);
    ASSERT_TRUE(client.net->online);
    open_world(client);
    hud->toggle_pause();
    shoot("hud_pause_client");
    EXPECT_FALSE(hud->widgets().host_box->visible);
}

// A phone pointed at the host's screen reads the page's address off the pause menu and, for a host
// still alone, off the waiting screen.
TEST_P(HudRender, PhonesReadThePageAddressOffTheHostsScreen) {
    open_world(*host);
    hud->toggle_pause();
    EXPECT_EQ(read_qr(shoot("hud_pause_link").picture), "http://192.168.0.5:24692/");
    const tob::Rect2 menu = hud->widgets().resume->global_rect();
    const tob::Rect2 code = hud->widgets().pause_link->global_rect();
    EXPECT_GE(code.pos.x, menu.pos.x + menu.size.x) << "beside the menu, not over it";
    EXPECT_LE(code.pos.x + code.size.x, ui.canvas_size().x);
    hud->toggle_pause();
    host->game->set_bot_count(0);
    frames(3);
    ASSERT_TRUE(hud->widgets().waiting->visible);
    EXPECT_EQ(read_qr(shoot("hud_waiting_link").picture), "http://192.168.0.5:24692/");
}

INSTANTIATE_TEST_SUITE_P(Windows, HudRender, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
