/*
 * Turns the states received for another peer's pawn into smooth motion. apply_state stores each
 * state as a target, and process eases the shown position and heading toward it, then moves the
 * collision box along. The visual and body exist only after entering the tree, and the body only
 * with a world, hence the null checks.
 */
#include "game/pawns/remote_pawn.h"

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "game/angles.h"
#include "game/catalog/props.h"
#include "game/collision_layers.h"
#include "game/pawns/pawn_visual.h"
#include "game/session/game.h"
#include "game/session/net.h"

namespace game {

RemotePawn::RemotePawn(const Game& game, const Net& net, tob::CollisionWorld* world, int id)
    : pawn_id(id), _game(game), _net(net), _world(world) {}

void RemotePawn::enter_tree() {
    if (visual) return;
    const Participant* p = _game.round().participants.find(pawn_id);
    visual = add<PawnVisual>();
    visual->setup(p ? p->char_ : 0, p ? p->name : "?", true);
    visual->set_role(_game.round().role_of(pawn_id));
    if (_world) {
        _body = add<tob::KinematicBody3D>(*_world, tob::CollisionShape::box(glm::vec3(1.0f)), LAYER_PROPS, 0);
        _body->set_shape_disabled(true);
    }
    visible = false;
}

void RemotePawn::set_form(int t) {
    if (t == form) return;
    form = t;
    if (visual) visual->set_form(t);
    if (!_body) return;
    if (t < 0) {
        _body->set_shape_disabled(true);
        return;
    }
    glm::vec3 s = props::size(t);
    // Centred half its height up, the box stands on the pawn's origin: a 2 by 3 by 2 prop gives
    // 1.7 by 3 by 1.7, centred at 1.5.
    _body->set_shape(
        tob::CollisionShape::box(s * glm::vec3(BOX_SHRINK, 1.0f, BOX_SHRINK), {0.0f, s.y * 0.5f, 0.0f}));
    _body->set_shape_disabled(false);
}

void RemotePawn::apply_state(const glm::vec3& pos, float yaw, int anim, int prop) {
    set_form(prop);
    // Measured from the last target, not the eased position, so catching up does not count as
    // moving.
    float moved = glm::length(pos - _target);
    if (moved > MOVE_THRESHOLD) last_move_t = _net.server_time();
    if (!_has || moved > JUMP_DISTANCE) position = pos;
    _target = pos;
    _yaw = yaw;
    _anim = anim;
    _has = true;
    visible = true;
}

void RemotePawn::process(double dt) {
    float w = ease_factor(EASE_RATE, dt);
    position += (_target - position) * w;
    if (visual) {
        float shown = visual->yaw();
        // Wrapping takes the short way round: from 3.0 to -3.0 the difference is about 0.28, not
        // -6.0.
        shown += wrap_angle(_yaw - shown) * w;
        visual->set_yaw(shown);
        visual->set_anim(_anim);
        visual->set_role(_game.round().role_of(pawn_id));
        visual->update_label(_game.my_role());
    }
    if (_body) _body->place(global_position(), visual ? visual->yaw() : _yaw);
}

}  // namespace game
