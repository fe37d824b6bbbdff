#include "game/world/camera_fade.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/scene.h"
#include "game/level/house.h"

namespace game {

namespace {

// Props reach at most this far past their footprint's radius (tree tops, table ends).
constexpr float PROP_REACH = 4.0f;

float box_distance(const glm::vec3& p, const tob::Aabb& b) {
    return glm::length(glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f)));
}

// Whether the segment from a to b passes through the box (slab test).
bool crosses(const glm::vec3& a, const glm::vec3& b, const tob::Aabb& box) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-6f) {
            if (a[k] < box.min[k] || a[k] > box.max[k]) return false;
            continue;
        }
        float u = (box.min[k] - a[k]) / d[k], v = (box.max[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Where the camera looks for the player's upper body: the segments to these points fade whatever
// they pass through.
struct Sight {
    glm::vec3 eye;
    std::vector<glm::vec3> body;
    bool blocked_by(const tob::Aabb& box) const {
        return std::any_of(body.begin(), body.end(),
                           [&](const glm::vec3& p) { return crosses(eye, p, box); });
    }
};

void fade_by(tob::Node3D* model, const Sight& sight, float (*fade_at)(float)) {
    if (!model) return;
    const auto box = tob::drawn_bounds(*model);
    if (!box) {
        model->fade = 0.0f;
        return;
    }
    model->fade = fade_at(box_distance(sight.eye, *box));
    if (sight.blocked_by(*box)) model->fade = std::max(model->fade, CameraFade::IN_THE_WAY);
}

// The 2D distance from p to the ground segment from a to b.
float ground_distance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 q{p.x, p.z}, u{a.x, a.z}, v{b.x, b.z};
    const glm::vec2 d = v - u;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(q - u, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (u + d * t));
}

}  // namespace

float CameraFade::own_fade(float dist) {
    return std::clamp((OWN_CLEAR - dist) / (OWN_CLEAR - OWN_GONE), 0.0f, 1.0f);
}

float CameraFade::other_fade(float dist) {
    return std::clamp(1.0f - dist / OTHER_CLEAR, 0.0f, 1.0f);
}

void CameraFade::process(double) {
    const std::optional<glm::vec3> camera = _scene.fade_eye();
    if (!camera) return;
    Sight sight{*camera, {}};
    tob::Node3D* own = _scene.own_model();
    if (own) {
        if (const auto box = tob::drawn_bounds(*own)) {
            const glm::vec3 c = (box->min + box->max) * 0.5f;
            const float h = box->max.y - box->min.y;
            for (float f : UPPER_BODY) sight.body.push_back({c.x, box->min.y + h * f, c.z});
        }
        own->fade = 0.0f;
        Sight own_sight{sight.eye, {}};
        fade_by(own, own_sight, own_fade);
    }
    _scene.each_other_model([&sight](tob::Node3D* model) { fade_by(model, sight, other_fade); });
    const House* house = _scene.fade_level();
    if (!house) return;
    const glm::vec3 far_end = sight.body.empty() ? sight.eye : sight.body.front();
    for (const PropRecord& p : house->props) {
        if (!p.node) continue;
        // Only what stands near the camera or near the line to the player can matter.
        if (ground_distance(p.pos, sight.eye, far_end) > p.radius + PROP_REACH + OTHER_CLEAR)
            p.node->fade = 0.0f;
        else
            fade_by(p.node, sight, other_fade);
    }
}

}  // namespace game
