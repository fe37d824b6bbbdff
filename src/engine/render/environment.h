#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.h"

namespace tob {

enum class Background { Sky, Color };

// A sky drawn from the view direction alone: top colour at the zenith fading to the horizon colour,
// and below the horizon the ground horizon colour fading to the ground bottom colour.
struct ProceduralSky {
    glm::vec3 top_color{0.25f, 0.5f, 0.92f};
    glm::vec3 horizon_color{0.7f, 0.86f, 1.0f};
    glm::vec3 ground_horizon_color{0.7f, 0.86f, 1.0f};
    glm::vec3 ground_bottom_color{0.35f, 0.5f, 0.35f};
};

// How the world around the camera looks: the background and the light that reaches every surface.
// The first one found in a world applies to it.
class WorldEnvironment : public Node {
  public:
    Background background = Background::Sky;
    glm::vec3 background_color{0.0f};
    ProceduralSky sky;
    glm::vec3 ambient_color{1.0f};
    float ambient_energy = 0.5f;
};

// Light from far away along this node's -z axis. The first visible one in a world lights it.
class DirectionalLight3D : public Node3D {
  public:
    glm::vec3 color{1.0f};
    float energy = 1.0f;
    bool shadow_enabled = false;
    int shadow_cascades = 2;  // 1 or 2
    float shadow_max_distance = 90.0f;
    // The direction the light travels, in world space.
    glm::vec3 direction() const {
        return glm::normalize(glm::vec3(global_transform() * glm::vec4(0, 0, -1, 0)));
    }
};

}  // namespace tob
