#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/rng.h"
#include "engine/physics/character_body.h"
#include "game/pawns/bot_world.h"

namespace tob {
class KinematicBody3D;
}

namespace game {

class Game;
class PawnVisual;

// A computer-controlled participant, simulated on the host only: a character body steered by a
// small state machine instead of input. Hiders plan a disguise and a spot beside a real prop, walk
// there, turn into the prop, shuffle now and then and sometimes flee; seekers wait out the hiding
// time, then roam, search the props and pawns around them, chase hiders they can see and follow
// hints. All its chance comes from its own generator.
class Bot : public tob::CharacterBody3D {
  public:
    static constexpr float SPEED = 12.0f;
    static constexpr float GRAVITY = 196.2f;
    static constexpr float TERMINAL_FALL = 150.0f;
    static constexpr float WAYPOINT_REACH = 1.6f;
    // A waypoint whose successor the body's full width cannot see (a door, a corner) is walked to
    // this close first: turning early would slide the bot along the wall beside it.
    static constexpr float WAYPOINT_REACH_BLIND = 0.5f;
    // Checked twice a second: a bot wedged among furniture notices within a second.
    static constexpr double STUCK_INTERVAL = 0.5;
    static constexpr float STUCK_DISTANCE = 0.75f;
    // Props tried as the hiding plan's anchor before settling for the roomiest spot seen.
    static constexpr int ANCHOR_TRIES = 4;
    static constexpr float FACING_RATE = 12.0f;
    static constexpr float HIDE_DISTANCE = 3.0f;
    static constexpr float SPOT_MARGIN = 3.0f;
    static constexpr int SPOT_TRIES = 8;
    // Air between a hidden bot's disguise and the nearest prop or wall.
    static constexpr float SPOT_AIR = 0.3f;
    // A bot that ends its walk where no disguise fits (wedged on the way, or caught walking by the
    // seeking) first steps aside to the nearest place with room, looking this far around.
    static constexpr float ASIDE_RANGE = 8.0f;
    static constexpr float ASIDE_STEP = 1.0f;
    static constexpr int ASIDE_DIRECTIONS = 12;
    static constexpr int ASIDE_TRIES = 3;
    // The step aside is walked straight, so it goes only where the bot's capsule, a little thinner
    // and raised over low steps, sweeps into nothing.
    static constexpr float ASIDE_WALK_INSET = 0.1f;
    static constexpr float ASIDE_WALK_LIFT = 0.5f;
    static constexpr double KEEP_PLANNED_TYPE = 0.7;
    static constexpr float LARGEST_HEIGHT = 9.5f;
    static constexpr float LARGEST_SIDE = 9.0f;
    static constexpr double HIDDEN_MIN = 8.0, HIDDEN_MAX = 18.0;
    static constexpr double SHUFFLE_CHANCE = 0.25;
    static constexpr float SHUFFLE_STEP = 3.0f;
    static constexpr float FLEE_NEAR = 9.0f;
    static constexpr float FLEE_REARM = 16.0f;
    static constexpr double FLEE_CHANCE = 0.3;
    static constexpr float STRIKE_RANGE = 3.5f;
    static constexpr float APPROACH_GAP = 1.8f;
    static constexpr float CHECK_REACH = 3.0f;
    static constexpr double STRIKE_PAUSE = 0.9;
    static constexpr float HINT_RANGE = 40.0f;
    // A hidden bot's whistles come between these shares of its level's mean gap apart.
    static constexpr double TAUNT_SPREAD_MIN = 0.5, TAUNT_SPREAD_MAX = 1.5;
    static constexpr uint32_t SEED_FACTOR = 7919;

    // What the bot is about: waiting out the blindfold, walking to its spot (a hider) or to a
    // candidate (a seeker), standing disguised, running from a seeker, roaming, searching a room.
    enum class State { WAIT, GO, HIDDEN, FLEE, ROAM, SEARCH };

    Bot(tob::CollisionWorld& world, const Game& game, BotWorld& bots, int pawn_id);

    const int pawn_id;
    int role = 0;
    int form = -1;
    double last_move_t = -100.0;
    PawnVisual* visual = nullptr;

    // Half the diagonal of a type's footprint: how far its model reaches, however it is turned.
    static float reach_of(int t);

    void set_form(int t);
    void set_role(int r);
    void start_round(int r, const glm::vec3& pos);
    void on_hint(const glm::vec3& pos);

    float yaw() const { return _yaw; }
    int anim() const { return _anim; }
    State state() const { return _state; }
    // The state as the test mode's report lines name it.
    static const char* state_name(State s);
    const std::vector<glm::vec3>& path() const { return _path; }
    int goal_form() const { return _goal_form; }
    const std::optional<BotCandidate>& candidate() const { return _cand; }
    bool flee_decided() const { return _flee_decided; }
    double pause_left() const { return _wait_t; }
    // Whether the last tick steered toward a waypoint.
    bool wants_move() const { return _wants_move; }
    tob::Pcg32& rng() { return _rng; }

    void enter_tree() override;
    void physics_process(double dt) override;

  private:
    void _plan_hiding();
    int _plan_disguise(const BotCandidate& q);
    // The spot beside q for a disguise of type `form`, and how much room it has.
    glm::vec3 _spot_beside(const BotCandidate& q, int form, float& room);
    int _fitting_form(int planned) const;
    // The nearest place in the bot's area with `need` of room that it can walk to straight; else
    // the roomiest such place seen, if any has more than where the bot stands.
    std::optional<glm::vec3> _place_with_room(float need) const;
    bool _straight_walk_clear(const glm::vec3& to) const;
    void _hider(double dt);
    void _seeker(double dt);
    void _search();
    void _strike(const BotCandidate& c);
    glm::vec3 _steer();
    // Whether the whole width of the body has a clear line to `to`.
    bool _wide_clear(const glm::vec3& to) const;
    void _stuck_test(double dt, const glm::vec3& m);
    void _move(double dt, const glm::vec3& m);
    void _enter_hidden();
    void _draw_taunt_time();
    bool _dizzy() const;
    void _roam_to_seek_destination();
    // The level's path from here to `to`, around the props and the other disguised pawns.
    std::vector<glm::vec3> _path_to(const glm::vec3& to) const { return _world.path(position, to, pawn_id); }
    void _place_solid();
    double _chance() { return _rng.randf(); }
    double _random_angle() { return _rng.randf() * 2.0 * 3.14159265358979; }

    const Game& _game;
    BotWorld& _world;
    tob::CollisionWorld& _physics;
    tob::KinematicBody3D* _solid = nullptr;
    tob::Pcg32 _rng;
    float _yaw = 0.0f;
    int _anim = 0;
    State _state = State::WAIT;
    std::vector<glm::vec3> _path;
    int _goal_form = -1;
    double _timer = 0.0;
    double _taunt_t = 0.0;  // seconds to the hidden bot's next whistle
    int _checks = 0;
    std::optional<BotCandidate> _cand;
    double _stuck_t = 0.0;
    glm::vec3 _stuck_pos{0.0f};
    glm::vec3 _stuck_pos_before{0.0f};
    bool _steered_all = true;                // every tick since the last check steered
    bool _steered_before = false;            // and every tick of the check before
    std::optional<glm::vec3> _replanned_to;  // the goal of the last new path the stuck test made
    int _steps_aside = 0;
    bool _flee_decided = false;
    double _wait_t = 0.0;
    bool _wants_move = false;
};

}  // namespace game
