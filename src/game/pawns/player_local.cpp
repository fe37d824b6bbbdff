/*
 * Drives the local player's pawn: input is gathered between ticks, and physics_process uses it up
 * in a fixed order of queued actions, movement, facing, animation and the state sent to the
 * network. Changes of form pass through set_form, which keeps the model, collision shape and
 * camera height together. Disguising takes effect here at once, while catches and whistles are
 * only requested from the game.
 */
#include "game/pawns/player_local.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/keys.h"
#include "game/angles.h"
#include "game/catalog/props.h"
#include "game/collision_layers.h"
#include "game/korean.h"
#include "game/pawns/avatar.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"

namespace game {

// The host refuses positions that move faster than these limits allow.
static_assert(PlayerLocal::WALK_SPEED <= MAX_WALK_SPEED);
static_assert(PlayerLocal::JUMP_VELOCITY <= MAX_RISE_SPEED && PlayerLocal::TERMINAL_FALL <= MAX_FALL_SPEED);

namespace {

constexpr float AVATAR_RADIUS = 0.9f, AVATAR_HEIGHT = 5.0f, AVATAR_CAMERA = 4.2f;
constexpr float PROP_RADIUS_MIN = 0.6f, PROP_RADIUS_MAX = 2.4f;
constexpr float PROP_CAMERA_MIN = 2.2f;
// Below this horizontal length the input counts as none: no turning, no walking pose.
constexpr float STILL = 0.1f;
// A whistle asked for is not asked again before the host could have answered.
constexpr double TAUNT_ANSWER_WAIT = 1.0;

}  // namespace

// shape_for runs here before the members are initialised, so it may depend on nothing but its
// argument and constants.
PlayerLocal::PlayerLocal(tob::CollisionWorld& world, PlayerWorld& screen, Net& net, Game& game,
                         const Profile& profile, Sfx* sfx)
    : tob::CharacterBody3D(world, shape_for(-1), WALKER_MASK),
      role(HIDER),
      _screen(screen),
      _net(net),
      _profile(profile),
      _game(game),
      _sfx(sfx) {
    name = "player";
}

// Fits an upright capsule with its foot at the pawn's origin. The radius is half the narrower
// ground side, within limits, and the height always leaves room for both round ends. A prop of
// size (2, 1, 3) gets radius 1.0 and height 2.1 rather than 1; one of (8, 3, 6) has its radius cut
// from 3.0 to 2.4 and its height raised to 4.9.
tob::CollisionShape PlayerLocal::shape_for(int t) {
    float radius = AVATAR_RADIUS, height = AVATAR_HEIGHT;
    if (t >= 0) {
        glm::vec3 s = props::size(t);
        radius = std::clamp(std::min(s.x, s.z) * 0.5f, PROP_RADIUS_MIN, PROP_RADIUS_MAX);
        height = std::max(s.y, 2.0f * radius + 0.1f);
    }
    return tob::CollisionShape::capsule(radius, height, {0.0f, height * 0.5f, 0.0f});
}

float PlayerLocal::camera_height_for(int t) {
    if (t < 0) return AVATAR_CAMERA;
    // Three quarters of the prop's height, but low props share the minimum: one 2 units tall would
    // give 1.5 and gets 2.2.
    return std::max(props::size(t).y * 0.75f, PROP_CAMERA_MIN);
}

void PlayerLocal::enter_tree() {
    // Entering the tree again keeps the visual and the form it already has.
    if (visual) return;
    visual = add<PawnVisual>();
    visual->setup(_profile.character, _profile.name, false);
    set_form(-1);
}

void PlayerLocal::handle_event(const tob::InputEvent& e) {
    using T = tob::InputEvent::Type;
    if (e.type == T::KeyDown && e.scancode == tob::key::F && !e.repeat) queue_action();
    if (e.type == T::KeyDown && e.scancode == tob::key::T && !e.repeat) queue_taunt();
    if (e.type == T::PadDown && e.pad_button == tob::PadButton::Y) queue_taunt();
    if (e.type == T::KeyDown && e.scancode == tob::key::R && !e.repeat) queue_turn();
    if (e.type == T::PadDown && e.pad_button == tob::PadButton::RightStick) queue_turn();
    if (e.type == T::MouseDown && e.button == tob::PointerButton::Left && !e.from_touch) queue_action();
    if (e.type == T::PadDown && (e.pad_button == tob::PadButton::X || e.pad_button == tob::PadButton::B))
        queue_action();
    if ((e.type == T::PadDown || e.type == T::PadUp) && e.pad_button == tob::PadButton::A)
        _pad_jump = e.type == T::PadDown;
}

void PlayerLocal::poll_keys(const tob::InputState& in) {
    auto held = [&](tob::Scancode a, tob::Scancode b) { return in.key(a) || in.key(b) ? 1.0f : 0.0f; };
    const glm::vec2 stick = in.pad_stick(false);
    // Forward is positive here, while the stick's y grows downward, so it is subtracted.
    key_move = {held(tob::key::D, tob::key::RIGHT) - held(tob::key::A, tob::key::LEFT) + stick.x,
                held(tob::key::W, tob::key::UP) - held(tob::key::S, tob::key::DOWN) - stick.y};
    // Unplugged mid-jump: the release never comes, and nothing is held any more.
    _pad_jump = _pad_jump && in.pad(tob::PadButton::A);
    jump_key = in.key(tob::key::SPACE) || _pad_jump;
}

glm::vec2 PlayerLocal::movement() const {
    glm::vec2 v = key_move;
    if (joy_vec) {
        glm::vec2 j = joy_vec();
        if (j != glm::vec2(0.0f)) v += glm::vec2(j.x, -j.y);
    }
    // Keys, pad and touch add up, so the sum is cut to length 1: W with D gives (1, 1), which
    // becomes about (0.71, 0.71), no faster than straight ahead. Shorter input stays as it is, so
    // a half-tilted stick walks slowly.
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

void PlayerLocal::set_form(int t) {
    form = t;
    if (visual) visual->set_form(t);
    set_shape(shape_for(t));
    if (cam) cam->height = camera_height_for(t);
    // Makes the state due in the next physics tick, so the others see the new form without waiting
    // out the interval.
    _send_t = 0.0;
}

void PlayerLocal::set_role(int r) {
    role = r;
    if (visual) visual->set_role(r);
    // Seekers have no disguise, so becoming one drops the form still worn.
    if (r == SEEKER && form >= 0) set_form(-1);
}

void PlayerLocal::start_round(int r, const glm::vec3& pos, std::span<const glm::vec3> others) {
    set_role(r);
    // The form comes before the placing: it sets the camera's height, which both the search for an
    // open heading and the snap rely on.
    set_form(-1);
    frozen = r == SEEKER && _game.round().phase == HIDE;
    stand_at(pos, r == SEEKER ? SEEKER_HEADING : HIDER_HEADING, others);
}

void PlayerLocal::stand_at(const glm::vec3& pos, float preferred, std::span<const glm::vec3> others) {
    _yaw = cam ? cam->open_heading(pos, preferred, others) : preferred;
    if (visual) visual->set_yaw(_yaw);
    // The camera must have its heading before teleport, because the snap there fits the arm along
    // the current yaw.
    if (cam) cam->yaw = _yaw;
    teleport(pos);
}

void PlayerLocal::teleport(const glm::vec3& pos) {
    position = pos;
    // Speed from before the move, such as that of a long fall, must not carry on at the new place.
    velocity = glm::vec3(0.0f);
    if (cam) cam->snap();
}

void PlayerLocal::action() {
    if (_cd > 0.0) return;
    // A dizzy seeker cannot swing at all: nothing happens, not even the cooldown.
    if (role == SEEKER && _game.dizzy_left(_net.my_id()) > 0.0) return;
    // Spent before the outcome is known: a hider with no target in reach and a seeker swinging
    // outside the seek phase wait it out too.
    _cd = ACTION_COOLDOWN;
    std::optional<ActionTarget> t = _screen.action_target();
    if (role == HIDER) {
        if (!t) {
            _screen.show_message("물건 가까이 가서 눌러요!", {1.0f, 1.0f, 0.7f}, 1.5);
            return;
        }
        set_form(t->type);
        _screen.poof(global_position() + glm::vec3(0.0f, 1.5f, 0.0f), {0.7f, 0.9f, 1.0f});
        if (_sfx) _sfx->play("poof", 0.0);
        _screen.show_message(
            korean::with_particle(props::name_of(t->type), korean::Particle::EURO) + " 변신!",
            {0.6f, 0.9f, 1.0f}, 1.2);
        return;
    }
    if (_game.round().phase != SEEK) return;
    if (visual && visual->avatar) visual->avatar->swing();
    if (_sfx) _sfx->play("swish", -4.0);
    _game.send_swing(_net.my_id());
    // The host judges every swing: one that catches nobody makes the seeker dizzy.
    const bool at_pawn = t && t->kind == ActionTarget::Kind::Pawn;
    _game.request_catch(at_pawn ? t->id : NO_PAWN);
    if (t && !at_pawn) _screen.wrong_guess(*t);
}

bool PlayerLocal::can_taunt() const {
    return role == HIDER && _game.round().phase == SEEK && _game.taunt_left(_net.my_id()) <= 0.0 &&
           _net.local_time() - _taunt_asked >= TAUNT_ANSWER_WAIT;
}

void PlayerLocal::taunt() {
    if (!can_taunt()) return;
    _taunt_asked = _net.local_time();
    _game.request_taunt();
}

bool PlayerLocal::can_turn() const {
    return role == HIDER && form >= 0 && !frozen;
}

// Works in whole steps: from 2.4 steps the next is 3. The small addition covers rounding, so a yaw
// stored as 1.99999 steps counts as 2 and goes on to 3 instead of barely moving.
void PlayerLocal::turn() {
    if (!can_turn()) return;
    // To the next whole step: a disguise left at an odd angle by walking lines up again.
    _yaw = wrap_angle((std::floor(_yaw / TURN_STEP + 1e-3f) + 1.0f) * TURN_STEP);
    if (visual) visual->set_yaw(_yaw);
    _send_t = 0.0;
}

void PlayerLocal::physics_process(double dt_d) {
    const float dt = float(dt_d);
    _cd -= dt_d;
    if (take_action && take_action()) queue_action();
    if (take_turn && take_turn()) queue_turn();
    if (_action_queued) {
        // Cleared even while frozen, so a press made then is lost instead of firing once the
        // player is released.
        _action_queued = false;
        if (!frozen) action();
    }
    if (take_taunt && take_taunt()) queue_taunt();
    if (_taunt_queued) {
        _taunt_queued = false;
        taunt();
    }
    if (_turn_queued) {
        _turn_queued = false;
        turn();
    }

    glm::vec2 v = frozen ? glm::vec2(0.0f) : movement();
    const float psi = cam ? cam->yaw : 0.0f;
    const float c = std::cos(psi), s = std::sin(psi);
    // Turns the input into the camera's frame. At yaw 0 forward (0, 1) becomes (0, 0, -1); at a
    // quarter turn it becomes (-1, 0, 0).
    const glm::vec3 d{v.x * c - v.y * s, 0.0f, -v.x * s - v.y * c};
    const float speed = WALK_SPEED * (_game.dizzy_left(_net.my_id()) > 0.0 ? DIZZY_SPEED : 1.0f);
    velocity.x = d.x * speed;
    velocity.z = d.z * speed;

    // The grace is refilled on the floor and runs down in the air, so a jump pressed just after
    // stepping off an edge still works.
    if (is_on_floor())
        _coyote = GROUND_GRACE;
    else
        _coyote -= dt_d;
    velocity.y = std::max(velocity.y - GRAVITY * dt, -TERMINAL_FALL);
    const bool jump = jump_key || (jump_held && jump_held());
    if (!frozen && jump && _coyote > 0.0) {
        velocity.y = JUMP_VELOCITY;
        // Using up the grace keeps a held jump button from launching again in the air on the
        // following ticks.
        _coyote = 0.0;
    }

    move_and_slide(dt);

    // Below this height the player has left the level and is put back at a start point with no
    // speed.
    if (position.y < FALL_OUT_Y) teleport(_screen.start_point());

    const float walking = glm::length(glm::vec2(d.x, d.z));
    // Wrapping the difference turns the pawn the short way round: from 170 to -170 degrees is 20
    // degrees, not 340. Standing still keeps the last facing.
    if (walking > STILL) _yaw += wrap_angle(std::atan2(-d.x, -d.z) - _yaw) * ease_factor(FACING_RATE, dt_d);
    if (visual) visual->set_yaw(_yaw);

    // Read after the move, so the pose matches where this tick left the pawn. Rising and falling
    // take precedence over walking.
    if (!is_on_floor())
        _anim = velocity.y > 0.0f ? Avatar::JUMP : Avatar::FALL;
    else
        _anim = walking > STILL ? Avatar::WALK : Avatar::IDLE;
    if (visual) visual->set_anim(_anim);

    _send_t -= dt_d;
    // Three ticks of 1/60 s leave a rounding crumb of the 0.05 s interval: that still counts as due.
    if (_send_t <= 1e-6) {
        _send_t = Net::STATE_INTERVAL;
        _net.send_state(global_position(), _yaw, _anim, form);
    }
}

}  // namespace game
