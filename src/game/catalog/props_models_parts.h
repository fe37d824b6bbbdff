#pragma once
// Shorthands for writing the prop models' part lists; shared by the props_models_*.cpp files only.
#include "game/catalog/props.h"
#include "game/colour.h"

namespace game::props {

// Turns a cylinder's axis from y to z (a disc facing along z) and from y to x (a wheel, a log).
inline const glm::vec3 r90x{90.0f, 0.0f, 0.0f};
inline const glm::vec3 r90z{0.0f, 0.0f, 90.0f};

inline Part box(glm::vec3 pos, glm::vec3 size, glm::vec3 colour, bool glow = false, glm::vec3 rotation = {}) {
    return {'b', pos, size, colour, glow, rotation};
}

inline Part prism(glm::vec3 pos, glm::vec3 size, glm::vec3 colour, bool glow = false,
                  glm::vec3 rotation = {}) {
    return {'p', pos, size, colour, glow, rotation};
}

inline Part cyl(glm::vec3 pos, float bottom_radius, float height, float top_radius, glm::vec3 colour,
                bool glow = false, glm::vec3 rotation = {}) {
    return {'c', pos, {bottom_radius, height, top_radius}, colour, glow, rotation};
}

inline Part ball(glm::vec3 pos, float radius, float height, glm::vec3 colour, bool glow = false,
                 glm::vec3 rotation = {}) {
    return {'s', pos, {radius, height, 0.0f}, colour, glow, rotation};
}

inline Part ring(glm::vec3 pos, float inner_radius, float outer_radius, glm::vec3 colour, bool glow = false,
                 glm::vec3 rotation = {}) {
    return {'t', pos, {inner_radius, outer_radius, 0.0f}, colour, glow, rotation};
}

// The winter, farm and space models (PINE to POD), which _parts3 hands on; any other index gets the
// magenta box.
PartList _parts_cold_farm_space(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white);

}  // namespace game::props
