#include "game/pawns/bot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "game/angles.h"
#include "game/catalog/props.h"
#include "game/collision_layers.h"
#include "game/pawns/avatar.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/player_local.h"
#include "game/session/game.h"

namespace game {

namespace {
constexpr float FLOOR_SNAP = 0.6f;

// Leaves height out, so a candidate whose position lies higher or lower than the bot still counts
// as near.
float horizontal_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

const char* Bot::state_name(State s) {
    switch (s) {
        case State::WAIT:
            return "wait";
        case State::ROAM:
            return "roam";
        case State::GO:
            return "go";
        case State::HIDDEN:
            return "hidden";
        case State::FLEE:
            return "flee";
        case State::SEARCH:
            return "search";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can point
    // out a newly added state.
    return "?";
}

// Keeps references to the game, the bot world and the physics world, so all three must outlive the
// bot.
Bot::Bot(tob::CollisionWorld& world, const Game& game, BotWorld& bots, int id)
    : tob::CharacterBody3D(world, PlayerLocal::shape_for(-1), WALKER_MASK),
      pawn_id(id),
      _game(game),
      _world(bots),
      _physics(world) {
    floor_snap_length = FLOOR_SNAP;
}

void Bot::enter_tree() {
    if (visual) return;
    // The id is widened before the multiplication, so the product can't overflow an int. The
    // global draw makes the same bot act differently from one run to the next.
    _rng.seed(uint64_t(pawn_id) * SEED_FACTOR + tob::global_rng().next_u32());
    const Participant* p = _game.round().participants.find(pawn_id);
    visual = add<PawnVisual>();
    visual->setup(p ? p->char_ : 0, p ? p->name : "봇", true);
    _solid = add<tob::KinematicBody3D>(_physics, PlayerLocal::shape_for(-1), LAYER_NONE, 0);
    set_form(-1);
    set_role(_game.round().role_of(pawn_id));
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
    // A waiting seeker goes on waiting for the seeking to begin. One turned seeker in mid-round
    // drops its hider's path and roams at once.
    if (_state != State::WAIT) {
        _state = State::ROAM;
        _path.clear();
    }
}

void Bot::start_round(int r, const glm::vec3& pos) {
    set_role(r);
    set_form(-1);
    // Must be set before _plan_hiding, since the path is planned from the current position.
    position = pos;
    velocity = glm::vec3(0.0f);
    _path.clear();
    _cand.reset();
    _flee_decided = false;
    _wait_t = 0.0;
    _steps_aside = 0;
    if (r == HIDER) {
        _plan_hiding();
        _state = State::GO;
    } else {
        _state = State::WAIT;
    }
}

// A footprint of 3 by 4 gives 5 / 2 = 2.5.
float Bot::reach_of(int t) {
    const glm::vec3 s = props::size(t);
    return std::sqrt(s.x * s.x + s.z * s.z) / 2.0f;
}

// Draws up to four props, plans a disguise and a spot for each, and keeps the pair with the most
// room. A disguise reaching 2.5 ends the search as soon as a spot has 2.8.
void Bot::_plan_hiding() {
    size_t n = _world.prop_count();
    if (n == 0) return;
    glm::vec3 spot{0.0f};
    float most_room = -1.0f;
    for (int i = 0; i < ANCHOR_TRIES; ++i) {
        BotCandidate q = _world.prop_at(size_t(_rng.randi_range(0, int64_t(n) - 1)));
        const int form = _plan_disguise(q);
        float room = -1.0f;
        const glm::vec3 p = _spot_beside(q, form, room);
        // A room of -1 means that no try around this prop was allowed; the strict comparison keeps
        // such a plan from being taken.
        if (room > most_room) {
            most_room = room;
            spot = p;
            _goal_form = form;
        }
        if (room >= reach_of(form) + SPOT_AIR) break;
    }
    _path = _path_to(spot);
}

int Bot::_plan_disguise(const BotCandidate& q) {
    // A type that already stands around q: q's own, or now and then another of its area's.
    const std::vector<int> near = _world.types_near(q.pos);
    bool keep = _chance() < KEEP_PLANNED_TYPE;
    // The empty list is ruled out first, as the draw would otherwise run from 0 to -1.
    int form = keep || near.empty() ? q.type : near[size_t(_rng.randi_range(0, int64_t(near.size()) - 1))];
    // A type over the size limits gives way to a box or a bucket at even odds; one 10 high, for
    // instance, is over the 9.5 allowed.
    glm::vec3 s = props::size(form);
    if (s.y > LARGEST_HEIGHT || s.x > LARGEST_SIDE || s.z > LARGEST_SIDE)
        form = _chance() < 0.5 ? props::BOX : props::BUCKET;
    return form;
}

glm::vec3 Bot::_spot_beside(const BotCandidate& q, int form, float& room) {
    // Beside q with the disguise clear of every prop and wall; else the spot with the most room.
    const float reach = reach_of(form);
    // Measured from q's centre. With a radius of 2, a reach of 2.5 stays at the minimum of 3 and
    // gives 5, while a reach of 4 needs 4.3 and gives 6.3.
    const float away = q.radius + std::max(HIDE_DISTANCE, reach + SPOT_AIR);
    const int q_room = _world.room_of(q.pos);
    const maps::Rect b = _world.bounds();
    glm::vec3 spot = q.pos;
    room = -1.0f;
    for (int i = 0; i < SPOT_TRIES; ++i) {
        double a = _random_angle();
        glm::vec3 p = q.pos + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * away;
        bool inside = p.x >= b.x + SPOT_MARGIN && p.x < b.x + b.width - SPOT_MARGIN &&
                      p.z >= b.z + SPOT_MARGIN && p.z < b.z + b.depth - SPOT_MARGIN;
        // A spot across a wall would lie in another room than the prop it is meant to stand
        // beside.
        if (!inside || _world.room_of(p) != q_room) continue;
        const float r = _world.room_at(p, pawn_id);
        if (r > room) {
            room = r;
            spot = p;
        }
        if (r >= reach + SPOT_AIR) break;
    }
    return spot;
}

// Judged by the room where the bot stands now, not at the planned spot. With a room of 2 and types
// reaching 1.5, 1.9 and 2.6, the one of 1.9 is taken. The smallest may be returned even though it
// doesn't fit, so _hider compares again and steps aside first.
int Bot::_fitting_form(int planned) const {
    const float room = _world.room_at(position, pawn_id);
    if (reach_of(planned) <= room) return planned;
    // Where the plan does not fit (stopped short, or caught walking by the seeking), the largest
    // type of the area that does, else the smallest there is.
    int best = -1, smallest = props::BUCKET;
    for (int t : _world.types_near(position)) {
        if (reach_of(t) < reach_of(smallest)) smallest = t;
        if (reach_of(t) <= room && (best < 0 || reach_of(t) > reach_of(best))) best = t;
    }
    // The bucket is tried even where none stands in the area.
    if (best < 0 && reach_of(props::BUCKET) <= room) best = props::BUCKET;
    return best >= 0 ? best : smallest;
}

// Looks at rings 1 to 8 away, twelve directions 30 degrees apart on each, from the inside out. The
// first place with enough room is therefore on the nearest ring that has one.
std::optional<glm::vec3> Bot::_place_with_room(float need) const {
    const int area = _world.room_of(position);
    std::optional<glm::vec3> roomiest;
    // Starting from the room here means that a place short of `need` must at least improve on
    // standing still.
    float most = _world.room_at(position, pawn_id);
    for (float r = ASIDE_STEP; r <= ASIDE_RANGE; r += ASIDE_STEP)
        for (int i = 0; i < ASIDE_DIRECTIONS; ++i) {
            const float a = float(i) * 2.0f * PI / float(ASIDE_DIRECTIONS);
            const glm::vec3 p = position + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * r;
            if (_world.room_of(p) != area) continue;
            const float room = _world.room_at(p, pawn_id);
            if (room <= most && room < need) continue;
            if (!_straight_walk_clear(p)) continue;
            if (room >= need) return p;
            most = room;
            roomiest = p;
        }
    return roomiest;
}

bool Bot::_straight_walk_clear(const glm::vec3& to) const {
    // The bot's own capsule a little thinner, so that what it leans on now does not count, and
    // raised over the floor and low steps.
    const tob::CollisionShape& own = shape();
    // A probe for a capsule 5 high is 4.5 high with its centre at 2.75, so it spans 0.5 to 5: the
    // foot is lifted and the top stays where it was.
    const float r = own.radius - ASIDE_WALK_INSET;
    const tob::CollisionShape probe =
        tob::CollisionShape::capsule(r, own.height - ASIDE_WALK_LIFT,
                                     {0.0f, ASIDE_WALK_LIFT + (own.height - ASIDE_WALK_LIFT) * 0.5f, 0.0f});
    return !_physics.sweep_shape(probe, position, glm::vec3(to.x, position.y, to.z), 0.0f, WALKER_MASK,
                                 _solid);
}

void Bot::on_hint(const glm::vec3& pos) {
    if (role != SEEKER || _game.round().phase != SEEK) return;
    bool accept = _chance() < _world.skill().hint_chance;
    if (!accept || glm::length(pos - position) >= HINT_RANGE) return;
    _path = _path_to(pos);
    // Roaming with a new path makes the bot start a search once it arrives. The old candidate is
    // dropped, as it belongs to the place left behind.
    _state = State::ROAM;
    _cand.reset();
}

void Bot::physics_process(double dt) {
    if (role == HIDER)
        _hider(dt);
    else
        _seeker(dt);
    // The same direction goes to the move and to the stuck test, which needs to know whether the
    // bot was trying to walk.
    glm::vec3 m = _steer();
    _move(dt, m);
    _stuck_test(dt, m);
    if (_wants_move) {
        // The figure faces -z at yaw 0, hence the minus signs: walking toward -z gives atan2(0, 1)
        // = 0. The difference is wrapped before easing so that the turn takes the short way round.
        _yaw += wrap_angle(std::atan2(-m.x, -m.z) - _yaw) * ease_factor(FACING_RATE, dt);
        last_move_t = _world.server_time();
        _anim = Avatar::WALK;
    } else {
        _anim = Avatar::IDLE;
    }
    visual->set_yaw(_yaw);
    visual->set_anim(_anim);
    visual->update_label(_game.my_role());
    // Called on every tick, standing or walking.
    _world.bot_moved(*this);
}

// Gives a level unit vector, or zero to stand still. A reached waypoint is removed and costs one
// tick of standing before the next is steered for.
glm::vec3 Bot::_steer() {
    _wants_move = false;
    if ((role == SEEKER && _game.round().phase != SEEK) || _path.empty() || _wait_t > 0.0)
        return glm::vec3(0.0f);
    glm::vec3 d = _path.front() - position;
    d.y = 0.0f;
    float len = glm::length(d);
    // The hiding spot itself is walked to closely: a disguise taken 1.6 short may sink into a prop.
    const bool exact = _path.size() == 1 && _state == State::GO;
    const bool next_in_view = _path.size() == 1 ? !exact : _wide_clear(_path[1]);
    if (len < WAYPOINT_REACH && (len < WAYPOINT_REACH_BLIND || next_in_view)) {
        _path.erase(_path.begin());
        return glm::vec3(0.0f);
    }
    _wants_move = true;
    // No division by zero: anything closer than WAYPOINT_REACH_BLIND was taken as reached above.
    return d / len;
}

bool Bot::_wide_clear(const glm::vec3& to) const {
    glm::vec3 d = to - position;
    d.y = 0.0f;
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    // The direction turned by a quarter and scaled to the body's radius. For d = (0, 0, 4) and a
    // radius of 1 it is (-1, 0, 0), so the three lines run along the middle and both flanks.
    const glm::vec3 side = glm::vec3(-d.z, 0.0f, d.x) / len * shape().radius;
    return _world.line_clear(position, to) && _world.line_clear(position + side, to + side) &&
           _world.line_clear(position - side, to - side);
}

bool Bot::_dizzy() const {
    return _game.dizzy_left(pawn_id) > 0.0;
}

void Bot::_move(double dt, const glm::vec3& m) {
    const float speed = SPEED * (_dizzy() ? DIZZY_SPEED : 1.0f);
    velocity.x = m.x * speed;
    velocity.z = m.z * speed;
    // Falling builds up over ticks and is held at TERMINAL_FALL, while x and z are set afresh each
    // time.
    velocity.y = std::max(velocity.y - GRAVITY * float(dt), -TERMINAL_FALL);
    // A disguised bot is solid to everybody else, but must not run into its own stand-in.
    bool solid = form >= 0 && _solid;
    if (solid) _solid->set_collision_layer(LAYER_NONE);
    move_and_slide(float(dt));
    if (solid) _solid->set_collision_layer(LAYER_PROPS);
}

// Between checks it only gathers time and whether every tick steered. At full speed half a second
// covers 6, so less than 0.75 means something is in the way.
void Bot::_stuck_test(double dt, const glm::vec3& m) {
    _stuck_t += dt;
    _steered_all = _steered_all && m != glm::vec3(0.0f);
    if (_stuck_t <= STUCK_INTERVAL) return;
    // Over the last check, or over the last two while it steered all along: a bot that rocks back
    // and forth in a corner moves in each half second yet gets nowhere in the second.
    const bool rocking =
        _steered_all && _steered_before && glm::length(position - _stuck_pos_before) < 2.0f * STUCK_DISTANCE;
    // A bot that moves 0.9 out and 0.8 back passes each single check, but is only 0.1 from where
    // it was two checks ago, under the limit of 1.5.
    const bool stuck = glm::length(position - _stuck_pos) < STUCK_DISTANCE || rocking;
    if (m != glm::vec3(0.0f) && stuck) {
        // First a new path from here to the same goal; stuck again on the way to it, however much
        // it moved in between, give the goal up.
        if (!_path.empty() && _replanned_to != _path.back()) {
            _replanned_to = _path.back();
            _path = _path_to(*_replanned_to);
        } else {
            // Without a path the state logic moves on: a hider on its way disguises where it
            // stands, a roaming seeker starts searching, and a searching one strikes at its
            // candidate from here.
            _path.clear();
            _replanned_to.reset();
        }
    }
    _stuck_t = 0.0;
    _stuck_pos_before = _stuck_pos;
    _stuck_pos = position;
    // A stuck result breaks the run, so a new path gets two full checks before rocking can be
    // found again.
    _steered_before = _steered_all && !stuck;
    _steered_all = true;
}

void Bot::_enter_hidden() {
    _state = State::HIDDEN;
    _timer = _rng.randf_range(HIDDEN_MIN, HIDDEN_MAX);
    _draw_taunt_time();
}

void Bot::_draw_taunt_time() {
    const double every = _world.skill().taunt_every;
    // With a mean of 40 seconds the next whistle comes after 20 to 60.
    _taunt_t = _rng.randf_range(TAUNT_SPREAD_MIN * every, TAUNT_SPREAD_MAX * every);
}

void Bot::_hider(double dt) {
    if (_state == State::GO) {
        // Stepping aside goes on into the seeking: it is short, and disguising sooner would sink
        // the disguise into what the bot stands against.
        if (!_path.empty() && (_game.round().phase != SEEK || _steps_aside > 0)) return;
        // Chosen again on arrival, because the bot may have stopped short of the spot it planned
        // for.
        const int form = _fitting_form(_goal_form);
        // At most three steps aside per round; after that the bot disguises even where it is too
        // tight.
        if (_steps_aside < ASIDE_TRIES && _world.room_at(position, pawn_id) < reach_of(form)) {
            ++_steps_aside;
            // Straight there: the way was swept clear, and a path through the graph would lead off.
            if (auto to = _place_with_room(reach_of(_goal_form) + SPOT_AIR)) {
                _path = {*to};
                return;
            }
        }
        _path.clear();
        set_form(form);
        _yaw = float(_random_angle());
        _enter_hidden();
    } else if (_state == State::HIDDEN) {
        // The shuffle and whistle timers stand still until the seeking begins.
        if (_game.round().phase != SEEK) return;
        _timer -= dt;
        if (_timer <= 0.0) {
            _timer = _rng.randf_range(HIDDEN_MIN, HIDDEN_MAX);
            if (_chance() < SHUFFLE_CHANCE) {
                double a = _random_angle();
                // The state stays HIDDEN during the shuffle, so the waypoint counts as reached
                // from 1.6 away and a step of 3 moves the bot about 1.4.
                const glm::vec3 to = position + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * SHUFFLE_STEP;
                // Never into a neighbouring prop.
                if (_world.room_at(to, pawn_id) >= reach_of(form)) _path = {to};
            }
        }
        _taunt_t -= dt;
        if (_taunt_t <= 0.0) {
            _draw_taunt_time();
            _world.bot_taunt(*this);
        }
        double d = _world.nearest_seeker_dist(position);
        // One roll for each approach: a seeker within 9 settles it, and only when the nearest is
        // beyond 16 may the bot decide again. Without the gap, a seeker hovering around 9 would
        // bring roll after roll until the bot ran.
        if (d < FLEE_NEAR && !_flee_decided) {
            _flee_decided = true;
            if (_chance() < FLEE_CHANCE) {
                // The disguise is kept on the run; at the end of the path the bot is hidden again
                // with newly drawn timers.
                _path = _path_to(_world.random_place(_rng));
                _state = State::FLEE;
            }
        } else if (d > FLEE_REARM) {
            _flee_decided = false;
        }
    } else if (_state == State::FLEE) {
        if (_path.empty()) _enter_hidden();
    }
}

void Bot::_roam_to_seek_destination() {
    _state = State::ROAM;
    _path = _path_to(_world.seek_destination(_rng));
}

// The order is the priority: the blindfold, then the pause after a strike, then a hider in sight,
// and only then the state machine.
void Bot::_seeker(double dt) {
    if (_game.round().phase != SEEK) {
        _path.clear();
        return;
    }
    if (_wait_t > 0.0) {
        _wait_t -= dt;
        return;
    }
    if (auto v = _world.visible_human_hider(position, _world.skill().sight_range)) {
        // Replaced on every tick while the hider is seen. The state isn't touched, so a roaming
        // bot that loses sight walks on to the last place seen and searches there.
        _path = {v->pos};
        if (glm::length(v->pos - position) < STRIKE_RANGE && !_dizzy()) _strike(*v);
        return;
    }
    if (_state == State::WAIT) {
        _roam_to_seek_destination();
    } else if (_state == State::ROAM) {
        if (!_path.empty()) return;
        _state = State::SEARCH;
        _checks = int(_rng.randi_range(2, 4));
        _cand.reset();
    } else if (_state == State::SEARCH) {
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
            // Nothing to check here, so the next tick picks a new destination.
            _checks = 0;
            return;
        }
        glm::vec3 away = position - _cand->pos;
        away.y = 0.0f;
        float len = glm::length(away);
        // Almost on top of the candidate there is no usable direction, so +x stands in.
        glm::vec3 dir = len < 0.1f ? glm::vec3(1.0f, 0.0f, 0.0f) : away / len;
        // On the bot's own side of the candidate: with a radius of 1 the goal is 2.8 from its
        // centre.
        _path = {_cand->pos + dir * (_cand->radius + APPROACH_GAP)};
        return;
    }
    // The walk may end 1.6 before a goal that is itself 1.8 from the edge, so d can be 3.4, beyond
    // CHECK_REACH. An empty path therefore counts as arrived too, or the bot would stand there for
    // good.
    float d = horizontal_distance(position, _cand->pos) - _cand->radius;
    // Dizzy at the candidate, it waits to see straight again.
    if ((d >= CHECK_REACH && !_path.empty()) || _dizzy()) return;
    // A copy, so the strike doesn't depend on _cand staying set while other code is called.
    BotCandidate c = *_cand;
    _strike(c);
    _cand.reset();
    --_checks;
    _wait_t = STRIKE_PAUSE;
}

void Bot::_strike(const BotCandidate& c) {
    // Turns at once instead of easing, so the swing already points at the target. The swing is
    // reported before the catch.
    _yaw = std::atan2(-(c.pos.x - position.x), -(c.pos.z - position.z));
    visual->avatar->swing();
    _world.bot_swung(*this);
    _world.bot_catch(*this, c);
}

}  // namespace game
