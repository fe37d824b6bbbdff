#include "game/pawns/camera_rig.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "engine/platform/keys.h"
#include "engine/render/scene.h"
#include "game/angles.h"
#include "game/collision_layers.h"

namespace game {

CameraRig::CameraRig(const tob::CollisionWorld* world) : _world(world) {
    _camera = add<tob::Camera3D>();
    _camera->fov_deg = 70.0f;
    _camera->far_plane = 1500.0f;
    _camera->near_plane = 0.1f;
    _update_camera();
}

void CameraRig::enter_tree() {
    _camera->make_current();
    snap();
}

void CameraRig::exit_tree() {
    // Nothing is left to hear the button's release: the pointer must not stay captured.
    end_drag();
}

void CameraRig::snap() {
    if (!target) return;
    position = target->global_position() + glm::vec3(0.0f, height, 0.0f);
    // The frame drawn next must not show the arm of where the target was before.
    rotation = {pitch, yaw, 0.0f};
    _arm = _swept_arm(position, arm_direction());
    _update_camera();
}

int CameraRig::_low_level_in_lower_third(const glm::vec3& eye, float y, float near) const {
    const glm::vec3 forward{-std::cos(pitch) * std::sin(y), std::sin(pitch), -std::cos(pitch) * std::cos(y)};
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 up = glm::cross(right, forward);
    const float t = std::tan(glm::radians(_camera->fov_deg) * 0.5f);
    int count = 0;
    for (int i = 0; i < LOW_COLUMNS; ++i)
        for (int j = 0; j < LOW_ROWS; ++j) {
            // Across the whole width, from the bottom edge up to a third of the height.
            const float sx = -1.0f + (2.0f * float(i) + 1.0f) / float(LOW_COLUMNS);
            const float sy = -1.0f + (2.0f / 3.0f) * (float(j) + 0.5f) / float(LOW_ROWS);
            const glm::vec3 dir = glm::normalize(forward + right * (sx * t * VIEW_ASPECT) + up * (sy * t));
            auto hit = _world->ray(eye, eye + dir * LOW_REACH, ARM_MASK);
            if (!hit || !hit->body || hit->body->collision_layer() != LAYER_LEVEL) continue;
            // Only what stands near the camera counts (a low wall beyond the player is part of the
            // view), and only what the camera looks down on: a wall that rises past the camera is
            // a room's side, a fence or a low wall below it is what the arm reached over.
            if (glm::length(glm::vec2(hit->position.x - eye.x, hit->position.z - eye.z)) > near) continue;
            const glm::vec3 inside = hit->position - hit->normal * 0.05f;
            count += bool(_world->ray({inside.x, eye.y, inside.z}, inside, LAYER_LEVEL));
        }
    return count;
}

float CameraRig::open_heading(const glm::vec3& feet, float preferred,
                              std::span<const glm::vec3> others) const {
    if (!_world) return preferred;
    const glm::vec3 pivot = feet + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 middle = feet + glm::vec3(0.0f, height * 0.5f, 0.0f);
    struct Pick {
        float yaw, rank;
    };
    // The best open view so far, and whatever comes closest to one.
    std::optional<Pick> open, closest;
    auto keep = [](std::optional<Pick>& p, float yaw, float rank) {
        if (!p || rank > p->rank) p = Pick{yaw, rank};
    };
    // Nearest the preferred heading first, so that it wins a tie: 0, +1, -1, +2, -2 ... steps of a
    // sixteenth turn.
    for (int k = 0; k < HEADINGS; ++k) {
        const int step = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
        const float y = preferred + float(step) * 2.0f * PI / float(HEADINGS);
        const glm::vec3 back{std::cos(pitch) * std::sin(y), -std::sin(pitch), std::cos(pitch) * std::cos(y)};
        const glm::vec3 ahead{-std::sin(y), 0.0f, -std::cos(y)};
        const float arm = _swept_arm(pivot, back);
        auto wall = _world->ray(pivot, pivot + ahead * OPEN_AHEAD, LAYER_LEVEL);
        const float open_ahead = wall ? wall->fraction * OPEN_AHEAD : OPEN_AHEAD;
        const float score = std::min(std::min(arm / OPEN_ARM, 1.0f), open_ahead / OPEN_AHEAD);
        keep(closest, y, score);
        if (score < 1.0f) continue;
        // How far the ground under the arm stays on the player's side of the level: a short arm
        // shows the player's back filling the lower middle of the view, and an arm that reaches
        // over a fence or a low wall shows that there instead, the nearer the player the larger.
        const float reach = arm * std::cos(pitch);
        auto over = _world->ray(pivot, pivot - ahead * reach, LAYER_LEVEL);
        const float clear = over ? over->fraction * reach : reach;
        // Another pawn on that ground, or a prop between the camera and the player's middle,
        // stands in front of the player: worse than any shorter arm. A fence or a wall across the
        // lower part of the view (the arm reached over it from a corner, or it stands right before
        // the camera) is worse still.
        const bool pawn_on_arm = std::any_of(others.begin(), others.end(), [&](const glm::vec3& o) {
            const glm::vec2 d{o.x - feet.x, o.z - feet.z};
            const float along = -(d.x * ahead.x + d.y * ahead.z);
            const float aside = std::abs(d.x * ahead.z - d.y * ahead.x);
            return along > 0.0f && along < reach && aside < PAWN_REACH;
        });
        const glm::vec3 eye = pivot + back * arm;
        const bool in_front = pawn_on_arm || _world->ray(eye, middle, LAYER_PROPS);
        keep(open, y,
             clear - (in_front ? IN_FRONT_COST : 0.0f) -
                 LOW_LEVEL_COST * float(_low_level_in_lower_third(eye, y, LOW_NEAR)));
    }
    return (open ? open : closest)->yaw;
}

float CameraRig::_swept_arm(const glm::vec3& pivot, const glm::vec3& dir) const {
    float arm = dist;
    if (_world) {
        auto sweep = [&](uint32_t mask) {
            auto hit = _world->sweep_sphere(pivot, pivot + dir * dist, PROBE_RADIUS, mask);
            return hit ? std::max(hit->fraction * dist - ARM_MARGIN, 0.0f) : dist;
        };
        // A prop stops the arm where that leaves room to see the player; one right behind it (an
        // aisle, a locker the player stands against) the arm passes, and the fade shows the player
        // through what is then in the way.
        arm = sweep(LAYER_LEVEL);
        const float before_props = sweep(ARM_MASK);
        if (before_props >= std::min(PROP_STOP_MIN, arm)) arm = before_props;
    }
    // Never under the ground, whatever the props.
    if (dir.y < 0.0f) arm = std::min(arm, std::max((pivot.y - MIN_EYE_HEIGHT) / -dir.y, 0.0f));
    if (!keep_within) return arm;
    // Along each ground axis, as far as the arm may go before the camera leaves the rectangle.
    const glm::vec2 lo = keep_within->first + EDGE_MARGIN, hi = keep_within->second - EDGE_MARGIN;
    const float from[2] = {pivot.x, pivot.z}, step[2] = {dir.x, dir.z};
    const float low[2] = {lo.x, lo.y}, high[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        if (step[k] > 0.0f) arm = std::min(arm, std::max((high[k] - from[k]) / step[k], 0.0f));
        if (step[k] < 0.0f) arm = std::min(arm, std::max((low[k] - from[k]) / step[k], 0.0f));
    }
    return arm;
}

void CameraRig::begin_drag() {
    _dragging = true;
    if (set_pointer_captured) set_pointer_captured(true);
}

void CameraRig::end_drag() {
    if (!_dragging) return;
    _dragging = false;
    if (set_pointer_captured) set_pointer_captured(false);
}

void CameraRig::drag(glm::vec2 d) {
    if (_dragging) _turn(d, MOUSE_FACTOR);
}

void CameraRig::_turn(glm::vec2 d, float factor) {
    yaw -= d.x * factor * sensitivity;
    pitch -= d.y * factor * sensitivity * (invert_y ? -1.0f : 1.0f);
}

void CameraRig::wheel(int steps) {
    for (; steps > 0; --steps) dist = std::max(dist * 0.9f, DIST_MIN);
    for (; steps < 0; ++steps) dist = std::min(dist * 1.1f, DIST_MAX);
}

void CameraRig::handle_event(const tob::InputEvent& e) {
    using T = tob::InputEvent::Type;
    if (e.from_touch) return;
    switch (e.type) {
        case T::MouseDown:
            if (e.button == tob::PointerButton::Right) begin_drag();
            break;
        case T::MouseUp:
            if (e.button == tob::PointerButton::Right) end_drag();
            break;
        case T::MouseMotion:
            drag(e.delta);
            break;
        case T::Wheel:
            if (e.wheel.y > 0) wheel(1);
            if (e.wheel.y < 0) wheel(-1);
            break;
        case T::PadDown:
            if (e.pad_button == tob::PadButton::LeftShoulder || e.pad_button == tob::PadButton::DpadUp)
                wheel(1);
            if (e.pad_button == tob::PadButton::RightShoulder || e.pad_button == tob::PadButton::DpadDown)
                wheel(-1);
            break;
        default:
            break;
    }
}

void CameraRig::poll_keys(const tob::InputState& input) {
    turn_input = (input.key(tob::key::Q) ? 1.0f : 0.0f) - (input.key(tob::key::E) ? 1.0f : 0.0f);
    stick_input = input.pad_stick(true);
}

void CameraRig::process(double dt) {
    float t = float(dt);
    if (take_cam_delta) {
        _turn(take_cam_delta(), TOUCH_FACTOR);
    }
    if (take_zoom) dist = std::clamp(dist * take_zoom(), DIST_MIN, DIST_MAX);
    yaw += turn_input * TURN_SPEED * t;
    // Pushed right turns the view right and pushed down looks down, as a drag does.
    _turn(stick_input * glm::vec2(STICK_TURN, STICK_TILT) * t, 1.0f);
    pitch = std::clamp(pitch, PITCH_MIN, PITCH_MAX);
    if (target) {
        glm::vec3 goal = target->global_position() + glm::vec3(0.0f, height, 0.0f);
        if (glm::length(goal - position) > SNAP_DISTANCE)
            position = goal;
        else
            position += (goal - position) * ease_factor(FOLLOW_RATE, dt);
    }
    rotation = {pitch, yaw, 0.0f};
    // The arm's length follows dist at once; the level can only shorten it, in the physics tick.
    _arm = std::min(_arm, dist);
    if (!_world && !keep_within) _arm = dist;
    _update_camera();
}

glm::vec3 CameraRig::arm_direction() const {
    return {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

void CameraRig::physics_process(double) {
    _arm = _swept_arm(global_position(), arm_direction());
    _update_camera();
}

void CameraRig::_update_camera() {
    _camera->position = {0.0f, 0.0f, _arm};
}

}  // namespace game
