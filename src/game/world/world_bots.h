#pragma once
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "game/pawns/bot_world.h"
#include "game/world/pawn_roster.h"

namespace tob {
class CollisionWorld;
}

namespace game {

class Bot;
class Game;
class House;
class Net;
class Profile;

// The host's bots and everything they ask of the round: it creates, places, re-roles and frees
// one bot per bot participant, answers their queries over the level, the participants and the
// pawns, and relays their states to the clients fifteen times a second. On a client it holds no
// bots and sends nothing.
//
// Who calls whom: the world screen owns one as a child (the bots are its children), lends it the
// world's PawnRoster and hands it the level through level_ready() whenever the level changes;
// WorldBots takes the participants, catches and hints from Game's signals itself and reads the
// roster for the pawns it does not run. Nothing calls back into the world.
class WorldBots : public tob::Node, public BotWorld {
  public:
    static constexpr double RELAY_INTERVAL = 1.0 / 15.0;
    static constexpr float SIGHT_HEIGHT = 3.0f;
    static constexpr float AREA_RADIUS = 22.0f;
    static constexpr double PROP_WEIGHT = 1.0;
    static constexpr double MOVED_RECENTLY = 3.0;
    static constexpr double HINT_WEIGHT = 4.0;
    static constexpr double HINT_RECENTLY = 5.0;
    static constexpr float AVATAR_RADIUS = 1.0f;
    static constexpr double AROUND_A_HIDER = 6.0;
    static constexpr float BOT_CATCH_REACH = 7.0f;
    static constexpr double NO_SEEKER = 1e9;

    // `roster` lists the pawns beside the bots and outlives this node.
    WorldBots(tob::CollisionWorld& physics, Net& net, Game& game, const Profile& profile,
              const PawnRoster& roster);

    // Bot participants' bodies by peer id (host only).
    const std::map<int, Bot*>& bots() const { return _bots; }
    Bot* find(int id) const;

    // The level as it now stands, after a map loaded or a round rebuilt its props. The bots
    // follow the participants; a round they have not started starts here, and in the waiting
    // phase every bot goes to its waiting point.
    void level_ready(House& level);
    // One bot per bot participant, each with its participant's role (also on every parts_changed).
    void sync();
    void append_snapshots(std::vector<PawnSnapshot>& out) const;
    // Server time of the last hint, or -100 before the first.
    double hint_time() const { return _hint_time; }

    double server_time() const override;
    const BotSkill& skill() const override;
    size_t prop_count() const override;
    BotCandidate prop_at(size_t i) const override;
    const std::vector<int>& types_present() const override;
    int room_of(const glm::vec3& p) const override;
    maps::Rect bounds() const override;
    glm::vec3 random_place(tob::Pcg32& rng) const override;
    std::vector<glm::vec3> path(const glm::vec3& from, const glm::vec3& to, int self) const override;
    float room_at(const glm::vec3& p, int self) const override;
    std::vector<int> types_near(const glm::vec3& p) const override;

    double nearest_seeker_dist(const glm::vec3& pos) const override;
    // Whether a pawn at a sees one at b: the line between the two, each raised by SIGHT_HEIGHT,
    // meets no wall.
    bool line_clear(const glm::vec3& a, const glm::vec3& b) const override;
    std::optional<BotCandidate> visible_human_hider(const glm::vec3& pos, float max_d) const override;
    std::optional<BotCandidate> pick_candidate(const glm::vec3& pos, tob::Pcg32& rng) const override;
    glm::vec3 seek_destination(tob::Pcg32& rng) const override;
    void bot_catch(const Bot& bot, const BotCandidate& c) override;
    void bot_swung(const Bot& bot) override;
    void bot_taunt(const Bot& bot) override;
    void bot_moved(const Bot& bot) override;

    // A bot's swing that the host's own screen shows and sounds (its pawn id); at most one per
    // SWING_GAP per bot, as what goes to the clients, though a chase strikes every tick.
    static constexpr double SWING_GAP = 0.5;
    tob::Signal<int> swung;

    void ready() override;
    void process(double dt) override;

  private:
    House* _house() const { return _level; }
    void _start_round();
    void _place_all();
    void _on_caught(int target);
    void _on_hint();
    // A whistle is heard as a hint at the whistler's place.
    void _on_taunt(int id);
    // The roster's pawns, then the bots.
    std::vector<PawnSnapshot> _all_pawns() const;
    glm::vec3 _pawn_pos(int id) const;
    glm::vec3 _round_start(int id) const;
    glm::vec3 _wait_start(int id) const;

    tob::CollisionWorld& _physics;
    Net& _net;
    Game& _game;
    const Profile& _profile;
    House* _level = nullptr;
    const PawnRoster& _roster;
    std::map<int, Bot*> _bots;
    int _round_started = -1;
    double _hint_time = -100.0;
    double _bot_send_t = 0.0;
    std::map<int, double> _swung_at;  // server time of each bot's last told swing
};

}  // namespace game
