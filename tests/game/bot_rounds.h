#pragma once
// Bot-only rounds on a host in one process, stepped by a fake clock. A small stand-in plays the
// world screen's part for the bots: it loads each round's map, rebuilds the props, starts the
// bots' rounds and hands them catches and hints, and it keeps score of how the bots play.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/physics/collision_world.h"
#include "game/pawns/bot.h"
#include "game/session/game.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/session/net.h"
#include "game/catalog/props.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"

namespace botrounds {

struct RoundStats {
    int map_id = 0;
    int winner = -1;
    int catches = 0;
    int hiders = 0;
    int reached_spot = 0;    // hiders already hidden when the seeking began
    int hidden_at_seek = 0;  // hiders disguised after the first tick of the seeking phase
    int overlapping = 0;     // of those, disguises sunk more than a unit into a placed prop
    int touching = 0;        // of those, disguises whose footprint meets a placed prop's at all
    double longest_stuck = 0.0;
    double stuck_total = 0.0;  // stuck seconds of all bots together
    double seek_length = 0.0;  // seconds from the start of the seeking to the round's end
};

class BotArena {
  public:
    static constexpr double TICK = 1.0 / 60.0;
    // Moving less than this in a second while steering toward a waypoint counts as stuck.
    static constexpr float STUCK_SPEED = 1.5f;
    static constexpr float OVERLAP = 1.0f;

    BotArena(int map_id, int bot_count, uint64_t seed, game::BotLevel level = game::BotLevel::NORMAL)
        : _network(_clock), _dir(_temp_dir()) {
        _clock.set_usec(1'000'000'000);
        net = _tree.root()->add<game::Net>(_network, _clock, _dir);
        net->bot_level = level;
        net->game_port = 31500;
        game = _tree.root()->add<game::Game>(*net);
        game->seed(seed);
        tob::global_rng().seed(seed * 31 + 5);
        game->map_choice = map_id;
        net->host_game();
        game->host_begin(bot_count);
        // The host only watches: every participant is a bot.
        game->parts.erase(net->my_id());
        _load(game->map_id);
        bots = _tree.root()->add<game::WorldBots>(physics, *net, *game, _no_pawns);
        game->phase_changed.connect(bots->lifetime(), [this] { _on_phase(); });
        game->caught.connect(bots->lifetime(), [this](int, int) { ++_round.catches; });
        bots->level_ready(*house);
    }
    ~BotArena() { std::filesystem::remove_all(_dir); }

    void step() {
        const int before = game->phase;
        _clock.advance_sec(TICK);
        _tree.step(TICK);
        _watch_stuck();
        if (before == game::HIDE && game->phase == game::SEEK)
            _first_seek_tick = true;
        else if (_first_seek_tick)
            _count_hidden();
    }
    // Plays until `n` rounds have ended or `limit` seconds passed; false when time ran out.
    bool play_rounds(size_t n, double limit) {
        for (double t = 0.0; t < limit; t += TICK) {
            step();
            if (finished.size() >= n) return true;
        }
        return false;
    }

    tob::CollisionWorld physics;
    game::Net* net = nullptr;
    game::Game* game = nullptr;
    game::House* house = nullptr;
    game::WorldBots* bots = nullptr;
    std::vector<RoundStats> finished;

    // Whether the model boxes of two types, standing at a and b turned by their yaws, overlap on the
    // ground (separating axes).
    static bool footprints_meet(int ta, glm::vec3 a, float ya, int tb, glm::vec3 b, float yb) {
        const glm::vec2 ha = glm::vec2(game::props::size(ta).x, game::props::size(ta).z) * 0.5f;
        const glm::vec2 hb = glm::vec2(game::props::size(tb).x, game::props::size(tb).z) * 0.5f;
        // A yaw turns +x toward -z.
        const glm::vec2 ax[4] = {{std::cos(ya), -std::sin(ya)}, {std::sin(ya), std::cos(ya)},
                                 {std::cos(yb), -std::sin(yb)}, {std::sin(yb), std::cos(yb)}};
        const glm::vec2 d(b.x - a.x, b.z - a.z);
        for (const glm::vec2& n : ax) {
            const float ra = ha.x * std::abs(glm::dot(n, ax[0])) + ha.y * std::abs(glm::dot(n, ax[1]));
            const float rb = hb.x * std::abs(glm::dot(n, ax[2])) + hb.y * std::abs(glm::dot(n, ax[3]));
            if (std::abs(glm::dot(d, n)) >= ra + rb) return false;
        }
        return true;
    }

  private:
    static std::filesystem::path _temp_dir() {
        static std::atomic<int> n{0};
        auto p = std::filesystem::temp_directory_path() /
                 ("tob_bots_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(p);
        return p;
    }
    void _load(int id) {
        if (house) _tree.root()->remove_child(house);
        house = _tree.root()->add<game::House>(physics);
        _tree.root()->move_child(house, 0);
        house->build_static(id);
        house->build_props(game->map_seed);
    }
    void _on_phase() {
        const int ph = game->phase;
        if (game->round_id != _round_seen && (ph == game::HIDE || ph == game::SEEK)) {
            _round_seen = game->round_id;
            if (house->map_id != game->map_id % game::maps::count())
                _load(game->map_id);
            else
                house->build_props(game->map_seed);
            bots->level_ready(*house);
            _round = RoundStats{};
            _round.map_id = house->map_id;
            _stuck.clear();
        }
        if (ph == game::SEEK) {
            _seek_start = net->server_time();
            for (const auto& [id, b] : bots->bots())
                if (b->role == game::HIDER) {
                    ++_round.hiders;
                    if (b->state() == "hidden") ++_round.reached_spot;
                }
        }
        if (ph == game::RESULT && _round_seen >= 0) {
            _round.winner = game->winner;
            _round.seek_length = net->server_time() - _seek_start;
            finished.push_back(_round);
        }
    }
    void _count_hidden() {
        _first_seek_tick = false;
        for (const auto& [id, b] : bots->bots()) {
            if (b->state() != "hidden" || b->form < 0) continue;
            ++_round.hidden_at_seek;
            const float r = game::props::radius(b->form);
            bool sunk = false, touch = false;
            for (const game::PropRecord& p : house->props) {
                const glm::vec2 apart(p.pos.x - b->position.x, p.pos.z - b->position.z);
                sunk = sunk || glm::length(apart) < r + p.radius - OVERLAP;
                touch = touch || footprints_meet(b->form, b->position, b->yaw(), p.type, p.pos, p.yaw);
            }
            _round.overlapping += sunk;
            _round.touching += touch;
        }
    }
    // Every second, a bot that steered all along but covered less than STUCK_SPEED has been stuck
    // for one more second in a row.
    void _watch_stuck() {
        for (const auto& [id, b] : bots->bots()) {
            Watch& w = _stuck[id];
            if (w.ticks == 0) {
                w.from = b->position;
                w.steered = true;
            }
            w.steered = w.steered && b->wants_move();
            if (++w.ticks < 60) continue;
            const glm::vec2 moved(b->position.x - w.from.x, b->position.z - w.from.z);
            w.run = w.steered && glm::length(moved) < STUCK_SPEED ? w.run + 1.0 : 0.0;
            _round.longest_stuck = std::max(_round.longest_stuck, w.run);
            if (w.run > 0.0) _round.stuck_total += 1.0;
            w.ticks = 0;
        }
    }

    // The host only watches, so there are no pawns beside the bots.
    struct NoPawns : game::PawnRoster {
        std::vector<game::PawnSnapshot> roster_pawns() const override { return {}; }
        std::optional<glm::vec3> roster_pos(int) const override { return std::nullopt; }
    };

    struct Watch {
        glm::vec3 from{0.0f};
        bool steered = true;
        int ticks = 0;
        double run = 0.0;
    };

    tob::FakeClock _clock;
    tob::MemoryNetwork _network;
    tob::Tree _tree;
    std::filesystem::path _dir;
    int _round_seen = -1;
    NoPawns _no_pawns;
    double _seek_start = 0.0;
    bool _first_seek_tick = false;
    RoundStats _round;
    std::map<int, Watch> _stuck;
};

}  // namespace botrounds
