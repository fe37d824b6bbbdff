#include "game/world/camera_fade.h"

#include <algorithm>

#include "engine/render/scene.h"
#include "game/level/house.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/remote_pawn.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"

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
    const World& w = _world;
    if (!w.cam || !w.cam->camera()) return;
    const glm::vec3 eye = w.cam->camera()->global_position();
    if (w.me) fade_by(w.me->visual, eye, own_fade);
    for (const auto& [id, pawn] : w.remotes) fade_by(pawn->visual, eye, other_fade);
    if (w.bots)
        for (const auto& [id, bot] : w.bots->bots()) fade_by(bot->visual, eye, other_fade);
    if (!w.house) return;
    for (const PropRecord& p : w.house->props) {
        if (!p.node) continue;
        const glm::vec2 apart{eye.x - p.pos.x, eye.z - p.pos.z};
        if (glm::length(apart) > p.radius + PROP_REACH + OTHER_CLEAR)
            p.node->fade = 0.0f;
        else
            fade_by(p.node, eye, other_fade);
    }
}

}  // namespace game
