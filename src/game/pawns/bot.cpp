#include "game/pawns/bot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collision_body.h"
#include "game/collision_layers.h"
#include "game/angles.h"
#include "game/pawns/avatar.h"
#include "game/session/game.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/player_local.h"
#include "game/catalog/props.h"

namespace game {

namespace {
constexpr float FLOOR_SNAP = 0.6f;

float horizontal_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

Bot::Bot(tob::CollisionWorld& world, Game& game, BotWorld& bots, int id)
    : tob::CharacterBody3D(world, PlayerLocal::shape_for(-1), WALKER_MASK),
      pawn_id(id),
      _game(game),
      _world(bots),
      _physics(world) {
    floor_snap_length = FLOOR_SNAP;
}

void Bot::enter_tree() {
    if (visual) return;
    _rng.seed(uint64_t(pawn_id) * SEED_FACTOR + tob::global_rng().next_u32());
    const Participant* p = _game.parts.find(pawn_id);
    visual = add<PawnVisual>();
    visual->setup(p ? p->char_ : 0, p ? p->name : "봇", true);
    _solid = add<tob::KinematicBody3D>(_physics, PlayerLocal::shape_for(-1), LAYER_NONE, 0);
    set_form(-1);
    set_role(_game.role_of(pawn_id));
}

void Bot::set_form(int t) {
    form = t;
    if (visual) visual->set_form(t);
    set_shape(PlayerLocal::shape_for(t));
    if (_solid) {
        _solid->set_shape(PlayerLocal::shape_for(t));
        _solid->set_collision_layer(t >= 0 ? LAYER_PROPS : LAYER_NONE);
    }
}

void Bot::set_role(int r) {
    role = r;
    if (visual) visual->set_role(r);
    if (r != SEEKER) return;
    if (form >= 0) set_form(-1);
    if (_state != "wait") {
        _state = "roam";
        _path.clear();
    }
}

void Bot::start_round(int r, const glm::vec3& pos) {
    set_role(r);
    set_form(-1);
    position = pos;
    velocity = glm::vec3(0.0f);
    _path.clear();
    _cand.reset();
    _flee_decided = false;
    _wait_t = 0.0;
    if (r == HIDER) {
        _plan_hiding();
        _state = "go";
    } else {
        _state = "wait";
    }
}

void Bot::_plan_hiding() {
    size_t n = _world.prop_count();
    if (n == 0) return;
    BotCandidate q = _world.prop_at(size_t(_rng.randi_range(0, int64_t(n) - 1)));
    int q_room = _world.room_of(q.pos);
    maps::Rect b = _world.bounds();
    glm::vec3 spot = q.pos;
    for (int i = 0; i < SPOT_TRIES; ++i) {
        double a = _random_angle();
        glm::vec3 p = q.pos + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (q.radius + HIDE_DISTANCE);
        bool inside = p.x >= b.x + SPOT_MARGIN && p.x < b.x + b.width - SPOT_MARGIN &&
                      p.z >= b.z + SPOT_MARGIN && p.z < b.z + b.depth - SPOT_MARGIN;
        if (inside && _world.room_of(p) == q_room) {
            spot = p;
            break;
        }
    }
    const std::vector<int>& present = _world.types_present();
    bool keep = _chance() < KEEP_PLANNED_TYPE;
    if (keep || present.empty())
        _goal_form = q.type;
    else
        _goal_form = present[size_t(_rng.randi_range(0, int64_t(present.size()) - 1))];
    glm::vec3 s = props::size(_goal_form);
    if (s.y > LARGEST_HEIGHT || s.x > LARGEST_SIDE || s.z > LARGEST_SIDE)
        _goal_form = _chance() < 0.5 ? props::BOX : props::BUCKET;
    _path = _world.path(position, spot);
}

void Bot::on_hint(const glm::vec3& pos) {
    if (role != SEEKER || _game.phase != SEEK) return;
    bool accept = _chance() < HINT_CHANCE;
    if (!accept || glm::length(pos - position) >= HINT_RANGE) return;
    _path = _world.path(position, pos);
    _state = "roam";
    _cand.reset();
}

void Bot::physics_process(double dt) {
    if (role == HIDER)
        _hider(dt);
    else
        _seeker(dt);
    glm::vec3 m = _steer();
    _move(dt, m);
    _stuck_test(dt, m);
    if (_wants_move) {
        _yaw += wrap_angle(std::atan2(-m.x, -m.z) - _yaw) * ease_factor(FACING_RATE, dt);
        last_move_t = _world.server_time();
        _anim = Avatar::WALK;
    } else {
        _anim = Avatar::IDLE;
    }
    visual->set_yaw(_yaw);
    visual->set_anim(_anim);
    visual->update_label(_game.my_role());
    _game.report_position(pawn_id, position);
}

glm::vec3 Bot::_steer() {
    _wants_move = false;
    if ((role == SEEKER && _game.phase != SEEK) || _path.empty() || _wait_t > 0.0) return glm::vec3(0.0f);
    glm::vec3 d = _path.front() - position;
    d.y = 0.0f;
    float len = glm::length(d);
    if (len < WAYPOINT_REACH && (len < WAYPOINT_REACH_BLIND || _path.size() == 1 || _wide_clear(_path[1]))) {
        _path.erase(_path.begin());
        return glm::vec3(0.0f);
    }
    _wants_move = true;
    return d / len;
}

bool Bot::_wide_clear(const glm::vec3& to) const {
    glm::vec3 d = to - position;
    d.y = 0.0f;
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    const glm::vec3 side = glm::vec3(-d.z, 0.0f, d.x) / len * shape().radius;
    return _world.line_clear(position, to) && _world.line_clear(position + side, to + side) &&
           _world.line_clear(position - side, to - side);
}

void Bot::_move(double dt, const glm::vec3& m) {
    velocity.x = m.x * SPEED;
    velocity.z = m.z * SPEED;
    velocity.y = std::max(velocity.y - GRAVITY * float(dt), -TERMINAL_FALL);
    // A disguised bot is solid to everybody else, but must not run into its own stand-in.
    bool solid = form >= 0 && _solid;
    if (solid) _solid->set_collision_layer(LAYER_NONE);
    move_and_slide(float(dt));
    if (solid) _solid->set_collision_layer(LAYER_PROPS);
}

void Bot::_stuck_test(double dt, const glm::vec3& m) {
    _stuck_t += dt;
    if (_stuck_t <= STUCK_INTERVAL) return;
    if (m != glm::vec3(0.0f) && glm::length(position - _stuck_pos) < STUCK_DISTANCE) {
        if (_path.size() > 1)
            _path.erase(_path.begin());
        else
            _path.clear();
    }
    _stuck_t = 0.0;
    _stuck_pos = position;
}

void Bot::_enter_hidden() {
    _state = "hidden";
    _timer = _rng.randf_range(HIDDEN_MIN, HIDDEN_MAX);
}

void Bot::_hider(double dt) {
    if (_state == "go") {
        if (!_path.empty() && _game.phase != SEEK) return;
        _path.clear();
        set_form(_goal_form);
        _yaw = float(_random_angle());
        _enter_hidden();
    } else if (_state == "hidden") {
        if (_game.phase != SEEK) return;
        _timer -= dt;
        if (_timer <= 0.0) {
            _timer = _rng.randf_range(HIDDEN_MIN, HIDDEN_MAX);
            if (_chance() < SHUFFLE_CHANCE) {
                double a = _random_angle();
                _path = {position + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * SHUFFLE_STEP};
            }
        }
        double d = _world.nearest_seeker_dist(position);
        if (d < FLEE_NEAR && !_flee_decided) {
            _flee_decided = true;
            if (_chance() < FLEE_CHANCE) {
                _path = _world.path(position, _world.random_place(_rng));
                _state = "flee";
            }
        } else if (d > FLEE_REARM) {
            _flee_decided = false;
        }
    } else if (_state == "flee") {
        if (_path.empty()) _enter_hidden();
    }
}

void Bot::_roam_to_seek_destination() {
    _state = "roam";
    _path = _world.path(position, _world.seek_destination(_rng));
}

void Bot::_seeker(double dt) {
    if (_game.phase != SEEK) {
        _path.clear();
        return;
    }
    if (_wait_t > 0.0) {
        _wait_t -= dt;
        return;
    }
    if (auto v = _world.visible_human_hider(position, SIGHT_RANGE)) {
        _path = {v->pos};
        if (glm::length(v->pos - position) < STRIKE_RANGE) _strike(*v);
        return;
    }
    if (_state == "wait") {
        _roam_to_seek_destination();
    } else if (_state == "roam") {
        if (!_path.empty()) return;
        _state = "search";
        _checks = int(_rng.randi_range(2, 4));
        _cand.reset();
    } else if (_state == "search") {
        _search();
    }
}

void Bot::_search() {
    if (!_cand) {
        if (_checks <= 0) {
            _roam_to_seek_destination();
            return;
        }
        _cand = _world.pick_candidate(position, _rng);
        if (!_cand) {
            _checks = 0;
            return;
        }
        glm::vec3 away = position - _cand->pos;
        away.y = 0.0f;
        float len = glm::length(away);
        glm::vec3 dir = len < 0.1f ? glm::vec3(1.0f, 0.0f, 0.0f) : away / len;
        _path = {_cand->pos + dir * (_cand->radius + APPROACH_GAP)};
        return;
    }
    float d = horizontal_distance(position, _cand->pos) - _cand->radius;
    if (d >= CHECK_REACH && !_path.empty()) return;
    BotCandidate c = *_cand;
    _strike(c);
    _cand.reset();
    --_checks;
    _wait_t = STRIKE_PAUSE;
}

void Bot::_strike(const BotCandidate& c) {
    _yaw = std::atan2(-(c.pos.x - position.x), -(c.pos.z - position.z));
    visual->avatar->swing();
    _world.bot_catch(*this, c);
}

}  // namespace game
