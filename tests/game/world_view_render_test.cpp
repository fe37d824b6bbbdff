// Draws what the round camera shows at the places players complained about, through the real
// renderer: beside lockers and shelves indoors, at a corner seeker start, names behind walls, and
// the action's prompt. With TOB_UI_SHOTS set to a directory, every picture is also written there.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/rng.h"
#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "engine/render/view_cover.h"
#include "engine/ui/ui_root.h"
#include "frame_shot.h"
#include "game/catalog/props.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/player_local.h"
#include "game/session/game.h"
#include "game/sound/sfx.h"
#include "game/ui/hud.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr glm::ivec2 SIZE{1280, 720};

int map_named(const std::string& name) {
    for (int i = 0; i < maps::count(); ++i)
        if (maps::name_of(i) == name) return i;
    return 0;
}

class WorldViewRender : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        gl = tob::HeadlessGl::create(SIZE, &why);
        if (!gl) GTEST_SKIP() << "no GL context here (" << why << ")";
        renderer = tob::Renderer::create(&why);
        ASSERT_TRUE(renderer) << why;
        ui.set_window_size(SIZE);
        tob::global_rng().seed(11);
        host = &peers.host("지우", 2);
        RoundStage::times(*host->game).hide = 1000.0;
        RoundStage::times(*host->game).wait = 1000.0;
    }
    void TearDown() override {
        if (world) world->queue_free();
        peers.tree.step(0.0);
        renderer.reset();
        gl.reset();
    }
    void open_world(bool touch = false) {
        world = peers.tree.root()->add<World>(host->services(), [this, touch] {
            auto h = std::make_unique<Hud>(host->services(&sfx), std::make_unique<TouchControls>(touch));
            hud = h.get();
            return HudMade::of(std::move(h));
        });
        frames(3);
    }
    // A round on `map` in phase `ph`; the local player has `role`, the first bot seeks (unless the
    // player does) and the others hide.
    void stage(const std::string& map, Phase ph, int role) {
        Game& g = *host->game;
        g.choose_map(map_named(map));
        g.new_round_now();
        bool seeker_left = role != SEEKER;
        for (auto& [id, part] : RoundStage::round(g).participants) {
            part.role = id == host->net->my_id() ? role : (seeker_left ? SEEKER : HIDER);
            if (id != host->net->my_id()) seeker_left = false;
        }
        RoundStage::round(g).phase = ph;
        RoundStage::round(g).phase_end = host->net->server_time() + 1000.0;
        g.participants_changed.emit();
        g.phase_changed.emit();
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) peers.tree.step(FRAME);
    }
    tob::Image shoot(const std::string& name) {
        world->cover()->fade_seconds = 0.0;
        for (int i = 0; i < 60 && !world->cover()->world_ready(); ++i) renderer->draw({world, SIZE});
        peers.tree.step(FRAME);
        return draw_frame(*renderer, ui, world, SIZE, name);
    }

    testpeers::Peers peers;
    tob::UiRoot ui{peers.tree};
    Sfx sfx;
    std::unique_ptr<tob::HeadlessGl> gl;
    std::unique_ptr<tob::Renderer> renderer;
    testpeers::Peer* host = nullptr;
    World* world = nullptr;
    Hud* hud = nullptr;
};

// The share of the 3D view (the HUD's top and bottom bands left out) that has one colour.
double largest_flat_share(const tob::Image& img) {
    std::map<uint32_t, int> counts;
    int total = 0;
    for (int y = 150; y < SIZE.y - 120; y += 4)
        for (int x = 0; x < SIZE.x; x += 4) {
            const glm::vec4 p = img.get_pixel(x, y);
            const uint32_t key = uint32_t(p.r * 20) << 16 | uint32_t(p.g * 20) << 8 | uint32_t(p.b * 20);
            ++counts[key];
            ++total;
        }
    int most = 0;
    for (const auto& [k, n] : counts) most = std::max(most, n);
    return double(most) / double(total);
}

}  // namespace

// Backed against a locker or a shelf indoors, with the camera's arm pointing into it: the view
// still shows the room and the player, never one model filling the screen.
TEST_F(WorldViewRender, BesideLockersAndShelvesIndoorsTheViewShowsTheRoom) {
    open_world();
    for (const std::string map : {"학교", "마트"}) {
        stage(map, SEEK, SEEKER);
        int shots = 0;
        for (const PropRecord& p : world->house()->props) {
            if (shots >= 3) break;
            if (props::size(p.type).y < 6.0f || world->house()->room_of(p.pos) < 0) continue;
            // Stand a step in front of its face, the arm pointing back into it.
            const glm::vec3 out{-std::sin(p.yaw), 0.0f, -std::cos(p.yaw)};
            const glm::vec3 spot = p.pos + out * (p.radius + 1.6f) + glm::vec3(0, 0.3f, 0);
            if (world->house()->room_at(spot) < 1.0f) continue;
            world->me()->teleport(spot);
            world->cam()->yaw = p.yaw;
            world->cam()->snap();
            frames(5);
            const tob::Image img = shoot("indoor_" + map + "_" + std::to_string(shots));
            EXPECT_LT(largest_flat_share(img), 0.6) << map << " beside " << props::name_of(p.type);
            ++shots;
        }
        EXPECT_GT(shots, 0) << map;
    }
}

// The first frame of a seeker who starts a round in the corner of each map.
TEST_F(WorldViewRender, ACornerSeekerStartLooksIntoTheLevel) {
    open_world();
    for (const std::string map : {"집", "공원", "해변"}) {
        stage(map, SEEK, SEEKER);
        shoot("seeker_start_" + map);
    }
}

// A seeker with hiders around it: names show over the ones in sight only.
TEST_F(WorldViewRender, NamesShowOnlyOverThePawnsInSight) {
    open_world();
    stage("집", SEEK, SEEKER);
    auto bots = world->bots()->bots();
    ASSERT_GE(bots.size(), 2u);
    const glm::vec2 at = world->house()->def->hider_spawn;
    world->me()->teleport({at.x, 0.3f, at.y + 10.0f});
    world->cam()->yaw = 0.0f;
    world->cam()->snap();
    auto it = bots.begin();
    it->second->set_global_position({at.x - 3.0f, 0.3f, at.y});
    (++it)->second->set_global_position({at.x + 30.0f, 0.3f, at.y - 20.0f});
    frames(2);
    shoot("names_house");
}

// The hider's prompt names the key and the prop before pressing; on touch the button does.
TEST_F(WorldViewRender, TheActionSaysWhatTheHiderWillBecome) {
    for (bool touch : {false, true}) {
        open_world(touch);
        stage("집", SEEK, HIDER);
        const PropRecord& p = world->house()->props.front();
        world->me()->teleport(p.pos + glm::vec3(p.radius + 1.5f, 0.3f, 0.0f));
        world->cam()->yaw = glm::half_pi<float>();
        frames(3);
        shoot(std::string("action_") + (touch ? "touch" : "keys"));
        world->me()->queue_action();
        frames(3);
        shoot(std::string("disguised_") + (touch ? "touch" : "keys"));
        world->queue_free();
        world = nullptr;
        frames(1);
    }
}
