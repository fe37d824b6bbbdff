/*
 * Looks up catalogue entries through one clamping helper, and derives the radius and the default
 * collision box from the looked-up size.
 */
#include "game/catalog/props.h"

#include <algorithm>

namespace game::props {

namespace {

const PropType& type_at(int t) {
    return TYPES[static_cast<std::size_t>(std::clamp(t, 0, TYPE_COUNT - 1))];
}

}  // namespace

int count() {
    return TYPE_COUNT;
}

glm::vec3 size(int t) {
    return type_at(t).size;
}

std::string name_of(int t) {
    return std::string(type_at(t).name);
}

float radius(int t) {
    const glm::vec3 s = size(t);
    return 0.5f * std::max(s.x, s.z);
}

glm::vec3 collide_size(int t) {
    // The overrides compare the raw t, while size(t) below clamps it.
    for (const CollideOverride& o : COLLIDE)
        if (o.type == t) return o.size;
    const glm::vec3 s = size(t);
    return {s.x * 0.9f, s.y, s.z * 0.9f};
}

}  // namespace game::props
