// What the local player's action would act on, the marker over it and the action button's hint,
// and the reaction to a seeker's swing at a real prop.
#include <cmath>

#include "engine/core/tween.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/scene.h"
#include "game/catalog/props.h"
#include "game/korean.h"
#include "game/level/house.h"
#include "game/pawns/camera_rig.h"
#include "game/session/game.h"
#include "game/sound/sfx.h"
#include "game/ui/touch_controls.h"
#include "game/world/world.h"

namespace game {

namespace {

constexpr float HIDER_REACH = 4.5f;
constexpr float SEEKER_REACH = 5.5f;
// Within this a seeker reaches things behind the camera too.
constexpr float SEEKER_CLOSE = 1.5f;
// Ahead means within about 75.5 degrees of the camera's heading.
constexpr float AHEAD_DOT = 0.25f;
// A hider aims with the view: of the props within reach, the one nearest the middle of the view,
// among those within this angle of it (about the height of the view); else the nearest.
constexpr float HIDER_AIM_COS = 0.77f;
constexpr float UNDISGUISED_RADIUS = 1.0f;
constexpr float UNDISGUISED_HEIGHT = 5.5f;
constexpr float MARKER_LIFT = 1.6f, MARKER_BOB = 0.3f, MARKER_BOB_RATE = 6.0f;

constexpr glm::vec3 HIDER_MARK{0.3f, 1.0f, 0.5f};
constexpr glm::vec3 SEEKER_MARK{1.0f, 0.35f, 0.3f};
constexpr glm::vec4 NO_ACTION{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 HIDER_IDLE{0.35f, 0.45f, 0.6f, 1.0f};
constexpr glm::vec4 HIDER_READY{0.15f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 SEEKER_IDLE{0.6f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 SEEKER_READY{0.9f, 0.25f, 0.2f, 1.0f};

// Measured on the ground plane, so height does not count, and negative inside the radius: 5 units
// away with radius 1 gives 4, 0.4 away gives -0.6.
float edge_distance(const glm::vec3& from, const glm::vec3& to, float radius) {
    return glm::length(glm::vec2(to.x - from.x, to.z - from.z)) - radius;
}

// At yaw 0 the heading is -z: a target 3 to the side and 4 in front gives a dot of 0.8, which is
// ahead. A target on the same spot has no direction, and dividing by its length would fail; the
// callers' SEEKER_CLOSE test covers it.
bool ahead(const glm::vec3& from, const glm::vec3& to, float yaw) {
    glm::vec2 d{to.x - from.x, to.z - from.z};
    float len = glm::length(d);
    if (len == 0.0f) return false;
    return glm::dot(glm::vec2(-std::sin(yaw), -std::cos(yaw)), d / len) > AHEAD_DOT;
}

}  // namespace

void World::_make_marker() {
    tob::Surface cone = tob::make_cylinder(0.0f, 0.9f, 1.5f, 16);
    auto mesh = std::make_shared<tob::Mesh>();
    mesh->surfaces.push_back(std::move(cone));
    _marker = add<tob::MeshInstance3D>(std::move(mesh));
    _marker->name = "marker";
    _marker->cast_shadow = false;
    _marker->visible = false;
    _set_marker_colour(HIDER_MARK);
}

void World::_set_marker_colour(glm::vec3 c) {
    // _update_target() calls this on every pass that has a target, so a new material is made only
    // when the colour changes.
    if (c == _marker_colour) return;
    _marker_colour = c;
    auto m = std::make_shared<tob::Material>();
    m->albedo = glm::vec4(c, 1.0f);
    m->unshaded = true;
    // Without the depth test the marker shows through walls and props in front of it.
    m->depth_test = false;
    m->cast_shadow = false;
    _marker->material_override = std::move(m);
}

// Picks the target afresh: first the nearest prop by edge distance, then, for a hider, a prop
// better centred in the view, or, for a seeker, a hider's pawn nearer than that prop. The old
// target is dropped first, so an early return leaves none.
void World::_update_target() {
    _target.reset();
    const int ph = _game.round().phase;
    const bool hider = _me->role == HIDER;
    const bool allowed = hider ? (ph == HIDE || ph == SEEK) : ph == SEEK;
    // Set before the early return, so the turn control is also hidden when no action is allowed.
    if (TouchControls* touch = _hud->touch()) touch->turn_shown = allowed && _me->can_turn();
    if (_me->frozen || !allowed) {
        _marker->visible = false;
        _hud->set_action("", NO_ACTION);
        return;
    }
    const glm::vec3 at = _me->global_position();
    const float yaw = _cam ? _cam->yaw : 0.0f;
    auto prop_target = [](const PropRecord& p) {
        return ActionTarget{ActionTarget::Kind::Prop,
                            p.type,
                            0,
                            p.pos,
                            p.radius,
                            -1,
                            p.node,
                            p.node ? p.node->lifetime() : tob::LifetimeRef()};
    };
    float best = 1e9f;
    for (const PropRecord& p : _house->props) {
        float d = edge_distance(at, p.pos, p.radius);
        bool reach =
            hider ? d < HIDER_REACH : d < SEEKER_REACH && (d < SEEKER_CLOSE || ahead(at, p.pos, yaw));
        if (!reach || d >= best) continue;
        best = d;
        _target = prop_target(p);
    }
    // Replaces the nearest prop only if one passes the angle test; otherwise, or without a camera,
    // the first pass stands.
    if (hider && _cam) {
        // The view as the rig shows it around where the player stands now.
        const glm::vec3 forward = -_cam->arm_direction();
        const glm::vec3 eye = at + glm::vec3(0.0f, _cam->height, 0.0f) - forward * _cam->arm_length();
        // Starts at the limit, about 40 degrees, and rises: a prop at cosine 0.9 beats one at 0.8,
        // however much nearer the second is.
        float best_cos = HIDER_AIM_COS;
        for (const PropRecord& p : _house->props) {
            if (edge_distance(at, p.pos, p.radius) >= HIDER_REACH) continue;
            const glm::vec3 to = p.pos + glm::vec3(0.0f, props::size(p.type).y * 0.5f, 0.0f) - eye;
            const float len = glm::length(to);
            if (len <= 0.0f) continue;
            const float c = glm::dot(forward, to / len);
            if (c <= best_cos) continue;
            best_cos = c;
            _target = prop_target(p);
        }
    }
    if (!hider) {
        // Pawns compete with the props through the same best, and a tie stays with the prop. A
        // disguised hider is measured with its form's radius, just like the real thing.
        for (const PawnSnapshot& s : all_pawns(false)) {
            if (s.role != HIDER) continue;
            float radius = s.form >= 0 ? props::radius(s.form) : UNDISGUISED_RADIUS;
            float d = edge_distance(at, s.pos, radius);
            if (d >= SEEKER_REACH || !(d < SEEKER_CLOSE || ahead(at, s.pos, yaw)) || d >= best) continue;
            best = d;
            _target = ActionTarget{ActionTarget::Kind::Pawn, 0, s.id, s.pos, radius, s.form, nullptr, {}};
        }
    }
    if (!_target) {
        _marker->visible = false;
        if (hider)
            _hud->set_action("변신", HIDER_IDLE);
        else
            _hud->set_action("잡기", SEEKER_IDLE);
        return;
    }
    float h = UNDISGUISED_HEIGHT;
    if (_target->kind == ActionTarget::Kind::Prop)
        h = props::size(_target->type).y;
    else if (_target->form >= 0)
        h = props::size(_target->form).y;
    // An undisguised hider's marker stands 5.5 + 1.6 = 7.1 above its position and bobs between 6.8
    // and 7.4.
    _marker->position =
        _target->pos +
        glm::vec3(0.0f, h + MARKER_LIFT + MARKER_BOB * std::sin(MARKER_BOB_RATE * float(_t)), 0.0f);
    _marker->visible = true;
    // A hider's target is always a prop, so its type can name it. A seeker gets the same colour
    // and label for a prop and a pawn, so neither gives a disguise away.
    _set_marker_colour(hider ? HIDER_MARK : SEEKER_MARK);
    if (hider)
        _hud->set_action(
            korean::with_particle(props::name_of(_target->type), korean::Particle::EURO) + "|변신",
            HIDER_READY);
    else
        _hud->set_action("잡기!", SEEKER_READY);
}

void World::wrong_guess(const ActionTarget& t) {
    show_message("그냥 " + korean::with_particle(props::name_of(t.type), korean::Particle::IEYO) + "!",
                 glm::vec3(1.0f), 1.2);
    _play("wrong");
    // The message and the sound need only the type; the wobble needs the node, which may have gone
    // since the target was picked.
    tob::Node3D* node = t.live_node();
    if (!node) return;
    auto* body = dynamic_cast<tob::CollisionBody3D*>(node);
    // The prop's box at rest, as the level builds it: standing on the ground.
    const glm::vec3 box = props::collide_size(t.type);
    // Scaling starts from this fixed box, not from the body's current one, so repeated swings do
    // not add up. Size and offset change together to keep the foot on the ground: a box 2 high
    // scaled by 0.85 becomes 1.7 high, centred at 0.85.
    const tob::CollisionShape rest = tob::CollisionShape::box(box, {0.0f, box.y * 0.5f, 0.0f});
    auto set_scale = [node, body, rest](glm::vec3 s) {
        node->scale = s;
        if (!body) return;
        // A body's scale does not reach its shape: the box is resized with the model.
        tob::CollisionShape shape = rest;
        shape.size *= s;
        shape.offset *= s;
        body->set_shape(shape);
    };
    tob::Tween* tw = node->create_tween();
    auto step = [set_scale](glm::vec3 from, glm::vec3 to) {
        return [set_scale, from, to](float k) { set_scale(from + (to - from) * k); };
    };
    // Each step starts where the last one ended and the final one ends at full size, so model and
    // box are back at rest after 0.08 + 0.08 + 0.1 = 0.26 seconds.
    const glm::vec3 one{1.0f}, squash{1.15f, 0.85f, 1.15f}, stretch{0.95f, 1.08f, 0.95f};
    tw->tween(step(one, squash), 0.0f, 1.0f, 0.08)
        ->tween(step(squash, stretch), 0.0f, 1.0f, 0.08)
        ->tween(step(stretch, one), 0.0f, 1.0f, 0.1);
}

}  // namespace game
