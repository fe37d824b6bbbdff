// Round starts on every map, as the host sees them with eight bots: where the pawns stand when a
// round begins (pairs closer than 2 units, pawns inside a wall, fence or prop) and what the host's
// first drawn frame shows per role (the camera arm's length, how far the view reaches ahead of the
// pawn before it meets a wall, a fence or the map's edge, whether the pawn's feet are in sight from
// the camera, how much of the arm's ground path lies before any wall or fence, whether a bot
// stands on that path between the camera and the pawn, whether a prop stands between the camera
// and the pawn's middle, and whether the camera stands inside the fence). Each round is started by the phase
// clock, so the frame measured is the one the game draws. The same for the waiting phase: the
// first frame of a newly hosted game, once per game seed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "game/catalog/props.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/player_local.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"
#include "support/round_stage.h"

namespace {

constexpr int BOTS = 8;
constexpr int DRAWS_PER_ROLE = 20;
constexpr int WAIT_DRAWS = 20;
constexpr int MAX_ROUNDS = 200;
constexpr double FRAME = 1.0 / 60.0;
constexpr float PAIR_GAP = 2.0f;
constexpr float ARM_GOAL = 8.0f;
constexpr float RAY_GOAL = 15.0f;
constexpr float RAY_REACH = 300.0f;
constexpr float INSIDE_DEPTH = 0.05f;
// Closer than this to the arm's ground path, a pawn stands between the camera and the player.
constexpr float PAWN_ASIDE = 1.2f;

std::filesystem::path temp_dir() {
    static std::atomic<int> n{0};
    auto p = std::filesystem::temp_directory_path() /
             ("tob_starts_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(p);
    return p;
}

bool inside_level(const game::House& h, tob::CollisionWorld& physics, const glm::vec3& p) {
    for (const auto& c : physics.contacts(game::PlayerLocal::shape_for(-1), p, 0.0f, game::LAYER_LEVEL))
        if (c.depth > INSIDE_DEPTH) return true;
    return h.overlaps_prop(p, game::PlayerLocal::shape_for(-1).radius);
}

struct RoleFigures {
    int draws = 0, arm_ok = 0, ray_ok = 0, both_ok = 0, feet_seen = 0, cam_inside = 0, no_pawn_on_arm = 0,
        no_prop_in_front = 0;
    double arm_sum = 0.0, arm_over_level_sum = 0.0;
};

// Pawn placements: how many sets of start points had a pair closer than PAIR_GAP, and how many
// pawns stood in the level.
struct Placements {
    int sets = 0, sets_with_pair = 0, pawns = 0, pawns_inside = 0;
};

struct Starts {
    Placements rounds, waits;
    RoleFigures role[2], wait;
};

// The camera as this frame draws it.
void measure_view(game::World& world, RoleFigures& f) {
    const game::CameraRig& cam = *world.cam();
    const glm::vec3 arm_dir{std::cos(cam.pitch) * std::sin(cam.yaw), -std::sin(cam.pitch),
                            std::cos(cam.pitch) * std::cos(cam.yaw)};
    // How far the view reaches past the pawn: along the heading from the pivot to the first
    // wall or fence, or to the map's edge, past which only the outside shows.
    const glm::vec3 from = cam.global_position();
    const glm::vec3 look{-std::sin(cam.yaw), 0.0f, -std::cos(cam.yaw)};
    float ray = RAY_REACH;
    const game::maps::Rect& b = world.house()->bounds;
    if (look.x > 1e-6f) ray = std::min(ray, (b.x + b.width - from.x) / look.x);
    if (look.x < -1e-6f) ray = std::min(ray, (b.x - from.x) / look.x);
    if (look.z > 1e-6f) ray = std::min(ray, (b.z + b.depth - from.z) / look.z);
    if (look.z < -1e-6f) ray = std::min(ray, (b.z - from.z) / look.z);
    ray = std::max(ray, 0.0f);
    tob::CollisionWorld& physics = world.collision();
    if (auto hit = physics.ray(from, from + look * ray, game::LAYER_LEVEL)) ray *= hit->fraction;
    const glm::vec3 eye = from + arm_dir * cam.arm_length();
    const glm::vec3 feet = world.me()->position + glm::vec3(0.0f, 0.5f, 0.0f);
    ++f.draws;
    f.arm_sum += cam.arm_length();
    const bool arm_ok = cam.arm_length() >= ARM_GOAL, ray_ok = ray >= RAY_GOAL;
    f.arm_ok += arm_ok;
    f.ray_ok += ray_ok;
    f.both_ok += arm_ok && ray_ok;
    f.feet_seen += !physics.ray(eye, feet, game::LAYER_LEVEL);
    // The share of the arm's ground path that lies on the pawn's side of every wall and fence.
    const glm::vec3 flat_back = -look * cam.arm_length() * std::cos(cam.pitch);
    auto over = physics.ray(from, from + flat_back, game::LAYER_LEVEL);
    f.arm_over_level_sum += cam.arm_length() > 0.0f ? (over ? over->fraction : 1.0) : 0.0;
    bool pawn_on_arm = false;
    for (const auto& [id, bot] : world.bots()->bots()) {
        const glm::vec2 d{bot->position.x - from.x, bot->position.z - from.z};
        const float along = -(d.x * look.x + d.y * look.z), aside = std::abs(d.x * look.z - d.y * look.x);
        pawn_on_arm =
            pawn_on_arm ||
            (along > 0.0f && along < glm::length(glm::vec2(flat_back.x, flat_back.z)) && aside < PAWN_ASIDE);
    }
    f.no_pawn_on_arm += !pawn_on_arm;
    const glm::vec3 middle = world.me()->position + glm::vec3(0.0f, cam.height * 0.5f, 0.0f);
    f.no_prop_in_front += !physics.ray(eye, middle, game::LAYER_PROPS);
    f.cam_inside += eye.x > b.x && eye.x < b.x + b.width && eye.z > b.z && eye.z < b.z + b.depth;
}

void count_placement(game::World& world, Placements& out) {
    std::vector<glm::vec3> at{world.me()->position};
    for (const auto& [id, bot] : world.bots()->bots()) at.push_back(bot->position);
    ++out.sets;
    bool pair = false;
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            pair = pair || glm::length(glm::vec2(at[i].x - at[j].x, at[i].z - at[j].z)) < PAIR_GAP;
    out.sets_with_pair += pair;
    for (const glm::vec3& p : at) {
        ++out.pawns;
        out.pawns_inside += inside_level(*world.house(), world.collision(), p);
    }
}

class RoundStarts {
  public:
    explicit RoundStarts(int map_id, uint64_t draw = 0) : _network(_clock), _dir(temp_dir()) {
        _clock.set_usec(1'000'000'000);
        tob::global_rng().seed(uint64_t(map_id) * 131 + 7 + draw * 7919);
        _profile = std::make_unique<game::Profile>(_dir);
        net = _tree.root()->add<game::Net>(_network, _clock, *_profile);
        net->game_port = 31700;
        game = _tree.root()->add<game::Game>(*net);
        game->seed(uint64_t(map_id) * 977 + 3 + draw * 104729);
        game->choose_map(map_id);
        game::RoundStage::times(*game).wait = 0.5;
        game::RoundStage::times(*game).hide = 0.5;
        game::RoundStage::times(*game).seek = 0.5;
        game::RoundStage::times(*game).result = 0.5;
        game::RoundStage::times(*game).hint_every = 1000.0;
        net->host_game();
        game->host_begin(BOTS);
        world = _tree.root()->add<game::World>(game::Services{*net, *game, *_profile});
        // After the world's own handler: the pawns stand where the round put them.
        game->phase_changed.connect(world->lifetime(), [this] { _on_phase(); });
    }
    ~RoundStarts() { std::filesystem::remove_all(_dir); }

    // The first frame drawn while waiting.
    void wait_once(Starts& s) {
        _clock.advance_sec(FRAME);
        _tree.step(FRAME);
        count_placement(*world, s.waits);
        measure_view(*world, s.wait);
    }

    Starts run() {
        for (int frames = 0; frames < MAX_ROUNDS * 200; ++frames) {
            _clock.advance_sec(FRAME);
            _tree.step(FRAME);
            if (_pending_view) _measure_view();
            if (out.rounds.sets >= MAX_ROUNDS ||
                (out.role[0].draws >= DRAWS_PER_ROLE && out.role[1].draws >= DRAWS_PER_ROLE))
                break;
        }
        return out;
    }

    game::Net* net = nullptr;
    game::Game* game = nullptr;
    game::World* world = nullptr;
    Starts out;

  private:
    void _on_phase() {
        if (game->round().round_id == _round_seen || game->round().phase != game::HIDE) return;
        _round_seen = game->round().round_id;
        count_placement(*world, out.rounds);
        _pending_view = true;
    }

    void _measure_view() {
        _pending_view = false;
        RoleFigures& f = out.role[world->me()->role == game::SEEKER ? 1 : 0];
        if (f.draws < DRAWS_PER_ROLE) measure_view(*world, f);
    }

    tob::FakeClock _clock;
    tob::MemoryNetwork _network;
    // Before the tree: the tree's Net reads it.
    std::unique_ptr<game::Profile> _profile;
    tob::Tree _tree;
    std::filesystem::path _dir;
    int _round_seen = -1;
    bool _pending_view = false;
};

void report(benchmark::State& state, const std::string& k, const RoleFigures& f) {
    const double n = std::max(1, f.draws);
    state.counters[k + "_draws"] = f.draws;
    state.counters[k + "_arm_mean"] = f.arm_sum / n;
    state.counters[k + "_arm_8"] = f.arm_ok / n;
    state.counters[k + "_ray_15"] = f.ray_ok / n;
    state.counters[k + "_view_ok"] = f.both_ok / n;
    state.counters[k + "_feet_seen"] = f.feet_seen / n;
    state.counters[k + "_cam_inside"] = f.cam_inside / n;
    state.counters[k + "_arm_over_level"] = f.arm_over_level_sum / n;
    state.counters[k + "_no_pawn_on_arm"] = f.no_pawn_on_arm / n;
    state.counters[k + "_no_prop_in_front"] = f.no_prop_in_front / n;
}

void report(benchmark::State& state, const std::string& k, const Placements& p) {
    state.counters[k + "s"] = p.sets;
    state.counters[k + "_pair_within_2"] = double(p.sets_with_pair) / std::max(1, p.sets);
    state.counters[k + "_inside_level"] = double(p.pawns_inside) / std::max(1, p.pawns);
}

void BM_RoundStarts(benchmark::State& state) {
    const int map = int(state.range(0));
    Starts s;
    for (auto _ : state) {
        {
            RoundStarts starts(map);
            s = starts.run();
        }
        for (int d = 1; d <= WAIT_DRAWS; ++d) RoundStarts(map, uint64_t(d)).wait_once(s);
    }
    state.SetLabel(game::maps::get_map(map).name);
    report(state, "round", s.rounds);
    report(state, "wait", s.waits);
    report(state, "hider", s.role[0]);
    report(state, "seeker", s.role[1]);
    report(state, "wait", s.wait);
}
BENCHMARK(BM_RoundStarts)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
