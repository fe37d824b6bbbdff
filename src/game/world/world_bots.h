#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "game/pawns/bot_world.h"

namespace tob {
class CollisionWorld;
}

namespace game {

class Bot;
class Game;
class House;
class Net;
struct PawnSnapshot;

// The host's bots and everything they ask of the round: it creates, places, re-roles and frees
// one bot per bot participant, answers their queries over the level, the participants and the
// world's pawn listing, and relays their states to the clients fifteen times a second. On a
// client it holds no bots and sends nothing.
//
// The world screen owns one as a child (bots are its children) and calls:
//   - on parts_changed: sync();
//   - at a round start, after the level is ready: start_round();
//   - in the waiting phase after loading another map: place_all();
//   - on caught(target, by): on_caught(target);
//   - on hint, for every hider of all_pawns(true): on_hint(that pawn's position);
//   - in all_pawns: append_snapshots(list), after the remote pawns;
//   - in pawn_pos: find(id) before the remote pawns.
// Its hooks give it the current level, all_pawns(true), pawn_pos and the last hint's server time.
class WorldBots : public tob::Node, public BotWorld {
  public:
    static constexpr double RELAY_INTERVAL = 1.0 / 15.0;
    static constexpr float SIGHT_HEIGHT = 3.0f;
    static constexpr uint32_t SIGHT_MASK = 2;
    static constexpr float AREA_RADIUS = 22.0f;
    static constexpr double PROP_WEIGHT = 1.0;
    static constexpr double PAWN_WEIGHT = 2.0;
    static constexpr double MOVED_WEIGHT = 6.0;
    static constexpr double MOVED_RECENTLY = 3.0;
    static constexpr double HINT_WEIGHT = 4.0;
    static constexpr double HINT_RECENTLY = 5.0;
    static constexpr float AVATAR_RADIUS = 1.0f;
    static constexpr double AT_A_HIDER = 0.3;
    static constexpr double AROUND_A_HIDER = 6.0;
    static constexpr float BOT_CATCH_REACH = 7.0f;
    static constexpr double NO_SEEKER = 1e9;

    struct Hooks {
        std::function<House*()> house;
        std::function<std::vector<PawnSnapshot>()> pawns;
        std::function<glm::vec3(int)> pawn_pos;
        std::function<double()> hint_time;
    };

    WorldBots(tob::CollisionWorld& physics, Net& net, Game& game, Hooks hooks);

    // Bot participants' bodies by peer id (host only).
    const std::map<int, Bot*>& bots() const { return _bots; }
    Bot* find(int id) const;

    void sync();
    void start_round();
    void place_all();
    void on_caught(int target);
    void on_hint(const glm::vec3& pos);
    void append_snapshots(std::vector<PawnSnapshot>& out) const;

    double server_time() const override;
    size_t prop_count() const override;
    BotCandidate prop_at(size_t i) const override;
    const std::vector<int>& types_present() const override;
    int room_of(const glm::vec3& p) const override;
    maps::Rect bounds() const override;
    glm::vec3 random_place(tob::Pcg32& rng) const override;
    std::vector<glm::vec3> path(const glm::vec3& from, const glm::vec3& to) const override;
    float room_at(const glm::vec3& p) const override;
    std::vector<int> types_near(const glm::vec3& p) const override;

    double nearest_seeker_dist(const glm::vec3& pos) const override;
    bool _line_clear(const glm::vec3& a, const glm::vec3& b) const;
    bool line_clear(const glm::vec3& a, const glm::vec3& b) const override { return _line_clear(a, b); }
    std::optional<BotCandidate> visible_human_hider(const glm::vec3& pos, float max_d) const override;
    std::optional<BotCandidate> pick_candidate(const glm::vec3& pos, tob::Pcg32& rng) const override;
    glm::vec3 seek_destination(tob::Pcg32& rng) const override;
    void bot_catch(const Bot& bot, const BotCandidate& c) override;

    void process(double dt) override;

  private:
    House* _house() const { return _hooks.house ? _hooks.house() : nullptr; }
    glm::vec3 _round_start(int id) const;
    glm::vec3 _wait_start(int id) const;

    tob::CollisionWorld& _physics;
    Net& _net;
    Game& _game;
    Hooks _hooks;
    std::map<int, Bot*> _bots;
    double _bot_send_t = 0.0;
};

}  // namespace game
