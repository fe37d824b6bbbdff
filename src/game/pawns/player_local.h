#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/character_body.h"
#include "engine/platform/input.h"
#include "game/angles.h"
#include "game/pawns/action_target.h"

namespace game {

class CameraRig;
class Game;
class Net;
class Profile;
class PawnVisual;
class Sfx;

// What the local player needs from the screen it plays on: the current action target, the
// messages and effects its action shows, and where it goes back to after falling out. Who calls
// whom: the screen makes the player and calls it; the player asks the screen only through this.
class PlayerWorld {
  public:
    virtual ~PlayerWorld() = default;
    virtual std::optional<ActionTarget> action_target() const = 0;
    virtual void show_message(const std::string& text, glm::vec3 colour, double dur) = 0;
    virtual void wrong_guess(const ActionTarget& t) = 0;
    virtual void poof(glm::vec3 pos, glm::vec3 colour) = 0;
    // The player's own start point for the phase now: its waiting slot while the game waits, else
    // its slot of the round.
    virtual glm::vec3 start_point() const = 0;
};

// The pawn its user steers, simulated only on this peer at the physics rate: it walks relative to
// the camera's heading, falls, jumps, turns into props as a hider or swings the net as a seeker,
// and tells the other peers where it is twenty times a second.
class PlayerLocal : public tob::CharacterBody3D {
  public:
    static constexpr float WALK_SPEED = 16.0f;
    static constexpr float JUMP_VELOCITY = 45.0f;
    static constexpr float GRAVITY = 196.2f;
    static constexpr double ACTION_COOLDOWN = 0.8;
    static constexpr float TERMINAL_FALL = 150.0f;
    static constexpr double GROUND_GRACE = 0.12;
    static constexpr float FALL_OUT_Y = -20.0f;
    static constexpr float FACING_RATE = 18.0f;

    // `screen` is what it plays on; sfx may be null (no sound).
    PlayerLocal(tob::CollisionWorld& world, PlayerWorld& screen, Net& net, Game& game, const Profile& profile,
                Sfx* sfx);

    // Set before the player enters the scene; may stay null.
    CameraRig* cam = nullptr;
    // The touch controls' joystick (screen y grows downward), jump button, action tap and whistle tap.
    std::function<glm::vec2()> joy_vec;
    std::function<bool()> jump_held;
    std::function<bool()> take_action;
    std::function<bool()> take_taunt;
    // The touch controls' turn tap.
    std::function<bool()> take_turn;

    int role;
    int form = -1;
    bool frozen = false;
    PawnVisual* visual = nullptr;

    // Explicit inputs, as the adapter below, a test or the test mode gives them: the keys'
    // movement (x right, y forward), the jump key held, and a queued action.
    glm::vec2 key_move{0.0f};
    bool jump_key = false;
    void queue_action() { _action_queued = true; }
    void queue_taunt() { _taunt_queued = true; }
    void queue_turn() { _turn_queued = true; }

    // The adapter from platform input: an event the interface did not take, and the held keys and
    // the pad's left stick (which adds to the keys like the touch joystick).
    void handle_event(const tob::InputEvent& e);
    void poll_keys(const tob::InputState& input);

    void set_form(int t);
    void set_role(int r);
    // `others`: where the other pawns start, which the first view should not look through.
    void start_round(int r, const glm::vec3& pos, std::span<const glm::vec3> others = {});
    void teleport(const glm::vec3& pos);
    // Teleports to pos facing, with the camera behind, the heading from which the level shows
    // best (the camera's first view of a round or a waiting slot), `preferred` among equals.
    void stand_at(const glm::vec3& pos, float preferred, std::span<const glm::vec3> others = {});
    // The headings a round's first view prefers: seekers face the other way from hiders.
    static constexpr float HIDER_HEADING = 0.0f, SEEKER_HEADING = PI;
    void action();
    // A hider's whistle, when the seeking is on and the last one long enough ago.
    void taunt();
    // Whether this player may whistle now, as far as it knows.
    bool can_taunt() const;
    // A disguised hider turns its disguise in place to the next of eight headings, so that it
    // can stand as its neighbours do; everybody sees the new facing with the next state.
    static constexpr float TURN_STEP = PI / 4.0f;
    bool can_turn() const;
    void turn();

    // The movement vector of the current inputs, at most 1 long.
    glm::vec2 movement() const;
    float yaw() const { return _yaw; }
    int anim() const { return _anim; }
    double cooldown() const { return _cd; }

    // The capsule and the camera height of a form.
    static tob::CollisionShape shape_for(int form);
    static float camera_height_for(int form);

    void enter_tree() override;
    void physics_process(double dt) override;

  private:
    PlayerWorld& _screen;
    Net& _net;
    const Profile& _profile;
    Game& _game;
    Sfx* _sfx;
    float _yaw = 0.0f;
    int _anim = 0;
    double _send_t = 0.0;
    double _cd = 0.0;
    bool _action_queued = false;
    bool _taunt_queued = false;
    // Local time of the last whistle asked for: the host's answer takes a moment to come back.
    double _taunt_asked = -1e9;
    bool _turn_queued = false;
    double _coyote = 0.0;
    // The pad's A, held since a press the interface did not take (a press that picked a menu
    // button is no jump).
    bool _pad_jump = false;
};

}  // namespace game
