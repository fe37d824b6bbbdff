#include "game/world/camera_fade.h"

#include <algorithm>

#include "engine/render/scene.h"
#include "game/level/house.h"

namespace game {

namespace {

// Props reach at most this far past their footprint's radius (tree tops, table ends).
constexpr float PROP_REACH = 4.0f;

float box_distance(const glm::vec3& p, const tob::Aabb& b) {
    return glm::length(glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f)));
}

void fade_by(tob::Node3D* model, const glm::vec3& eye, float (*fade_at)(float)) {
    if (!model) return;
    const auto box = tob::drawn_bounds(*model);
    model->fade = box ? fade_at(box_distance(eye, *box)) : 0.0f;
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
    const glm::vec3 eye = *camera;
    fade_by(_scene.own_model(), eye, own_fade);
    _scene.each_other_model([&eye](tob::Node3D* model) { fade_by(model, eye, other_fade); });
    const House* house = _scene.fade_level();
    if (!house) return;
    for (const PropRecord& p : house->props) {
        if (!p.node) continue;
        const glm::vec2 apart{eye.x - p.pos.x, eye.z - p.pos.z};
        if (glm::length(apart) > p.radius + PROP_REACH + OTHER_CLEAR)
            p.node->fade = 0.0f;
        else
            fade_by(p.node, eye, other_fade);
    }
}

}  // namespace game
