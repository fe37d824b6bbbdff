#pragma once
// Bot-only rounds on a host in one process, stepped by a fake clock. A small stand-in plays the
// world screen's part for the bots: it loads each round's map, rebuilds the props, starts the
// bots' rounds and hands them catches and hints, and it keeps score of how the bots play.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/physics/collision_world.h"
#include "game/catalog/props.h"
#include "game/level/ground_box.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/bot.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"
#include "support/round_stage.h"

namespace botrounds {

struct RoundStats {
    int map_id = 0;
    int winner = -1;
    int catches = 0;
    int misses = 0;  // seekers' swings that caught nobody
    int taunts = 0;
    int hiders = 0;
    int reached_spot = 0;    // hiders already hidden when the seeking began
    int hidden_at_seek = 0;  // hiders disguised within the first second of the seeking
    // Of those, disguises whose footprint reaches more than a unit into that of a placed prop, of
    // another disguise or of a wall; and those whose footprint meets one of them at all.
    int overlapping = 0;
    int touching = 0;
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
    // Hiders that step aside before they disguise may still be on their way this long.
    static constexpr int DISGUISE_TICKS = 60;

    BotArena(int map_id, int bot_count, uint64_t seed, game::BotLevel level = game::BotLevel::NORMAL)
        : _network(_clock), _dir(_temp_dir()) {
        _clock.set_usec(1'000'000'000);
        _profile = std::make_unique<game::Profile>(_dir);
        _profile->bot_level = level;
        net = _tree.root()->add<game::Net>(_network, _clock, *_profile);
        net->game_port = 31500;
        game = _tree.root()->add<game::Game>(*net);
        game->seed(seed);
        tob::global_rng().seed(seed * 31 + 5);
        game->choose_map(map_id);
        net->host_game();
        game->host_begin(bot_count);
        // The host only watches: every participant is a bot.
        game::RoundStage::round(*game).participants.erase(net->my_id());
        _load(game->round().map_id);
        bots = _tree.root()->add<game::WorldBots>(physics, *net, *game, *_profile, _no_pawns);
        game->phase_changed.connect(bots->lifetime(), [this] { _on_phase(); });
        game->caught.connect(bots->lifetime(), [this](int, int) { ++_round.catches; });
        game->dizzied.connect(bots->lifetime(), [this](int) { ++_round.misses; });
        game->taunted.connect(bots->lifetime(), [this](int) { ++_round.taunts; });
        bots->level_ready(*house);
    }
    ~BotArena() { std::filesystem::remove_all(_dir); }

    void step() {
        const int before = game->round().phase;
        _clock.advance_sec(TICK);
        _tree.step(TICK);
        _watch_stuck();
        if (before == game::HIDE && game->round().phase == game::SEEK) {
            _seek_ticks = 0;
            _measured.clear();
        } else if (game->round().phase == game::SEEK && ++_seek_ticks <= DISGUISE_TICKS) {
            _count_hidden();
        }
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

    // The footprint of a type's model standing at pos, turned by yaw.
    static game::GroundBox model_box(int type, const glm::vec3& pos, float yaw) {
        const glm::vec3 s = game::props::size(type);
        return {{pos.x, pos.z}, glm::vec2(s.x, s.z) * 0.5f, yaw};
    }
    // The deepest a hidden bot's disguise reaches into a placed prop, another disguise or a wall.
    float deepest_overlap(const game::Bot& b) const {
        const game::GroundBox mine = model_box(b.form, b.position, b.yaw());
        float deepest = -std::numeric_limits<float>::max();
        for (const game::PropRecord& p : house->props)
            deepest = std::max(deepest, mine.overlap(model_box(p.type, p.pos, p.yaw)));
        for (const auto& [id, other] : bots->bots())
            if (other != &b && other->form >= 0)
                deepest =
                    std::max(deepest, mine.overlap(model_box(other->form, other->position, other->yaw())));
        for (const game::Block& w : house->blocks)
            if (house->_blocks_avatar(w)) deepest = std::max(deepest, mine.overlap({w.centre, w.half, 0.0f}));
        return deepest;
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
        house->build_props(game->round().map_seed);
    }
    void _on_phase() {
        const int ph = game->round().phase;
        if (game->round().round_id != _round_seen && (ph == game::HIDE || ph == game::SEEK)) {
            _round_seen = game->round().round_id;
            if (house->map_id != game->round().map_id)
                _load(game->round().map_id);
            else
                house->build_props(game->round().map_seed);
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
                    if (b->state() == game::Bot::State::HIDDEN) ++_round.reached_spot;
                }
        }
        if (ph == game::RESULT && _round_seen >= 0) {
            _round.winner = game->round().winner;
            _round.seek_length = net->server_time() - _seek_start;
            finished.push_back(_round);
        }
    }
    // Each hider once, when it has disguised.
    void _count_hidden() {
        for (const auto& [id, b] : bots->bots()) {
            if (b->role != game::HIDER || b->state() != game::Bot::State::HIDDEN || b->form < 0 ||
                !_measured.insert(id).second)
                continue;
            ++_round.hidden_at_seek;
            const float depth = deepest_overlap(*b);
            _round.overlapping += depth > OVERLAP;
            _round.touching += depth > 0.0f;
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
    // Before the tree: the tree's Net reads it.
    std::unique_ptr<game::Profile> _profile;
    tob::Tree _tree;
    std::filesystem::path _dir;
    int _round_seen = -1;
    NoPawns _no_pawns;
    double _seek_start = 0.0;
    int _seek_ticks = 0;
    std::set<int> _measured;  // hiders of this round already measured
    RoundStats _round;
    std::map<int, Watch> _stuck;
};

}  // namespace botrounds
