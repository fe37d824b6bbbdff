#include "game/world/name_sight.h"

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/physics/collision_world.h"
#include "engine/render/scene.h"
#include "game/collision_layers.h"
#include "game/pawns/pawn_visual.h"

namespace game {

float NameSight::distance_alpha(float dist) {
    return std::clamp((GONE_AT - dist) / (GONE_AT - FULL_TO), 0.0f, 1.0f);
}

bool NameSight::sees(const glm::vec3& eye, const glm::vec3& feet, const glm::vec3& name) const {
    if (_world.ray(eye, name, LAYER_LEVEL)) return false;
    return std::any_of(std::begin(BODY_POINTS), std::end(BODY_POINTS),
                       [&](float f) { return !_world.ray(eye, feet + (name - feet) * f, LAYER_LEVEL); });
}

void NameSight::enter_tree() {
    // After every per-frame update, so that it has the last word on this frame's names.
    tree()->frame_end.connect(lifetime(), [this] { _apply(); });
}

void NameSight::_apply() const {
    if (!camera) return;
    const glm::vec3 eye = camera->global_position();
    const int viewer = _viewer_role();
    for (PawnVisual* v : _labelled()) {
        tob::Label3D* label = v->label;
        if (!label) continue;
        // From scratch: a pawn moved by the physics ticks alone may not have set its name this frame.
        v->update_label(viewer);
        if (!label->visible) continue;
        const glm::vec3 name = label->global_position();
        const float alpha = distance_alpha(glm::length(name - eye));
        if (alpha <= 0.0f || !sees(eye, v->global_position(), name)) {
            label->visible = false;
            continue;
        }
        label->modulate.a *= alpha;
    }
}

}  // namespace game
