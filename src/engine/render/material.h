#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {

enum class Transparency { Opaque, AlphaBlend, AlphaCut };

// How a surface is shaded. Shared and immutable once handed to a mesh: caches hand out the same
// material to every user, and the renderer batches draws by material identity.
struct Material {
    glm::vec4 albedo{1.0f};  // colour with alpha
    float roughness = 1.0f;
    glm::vec3 emission{0.0f};
    float emission_energy = 0.0f;
    bool unshaded = false;
    Transparency transparency = Transparency::Opaque;
    float alpha_cut = 0.5f;
    bool two_sided = false;
    bool depth_test = true;
    bool cast_shadow = true;
    std::shared_ptr<const Image> texture;  // sampled nearest, multiplied with albedo
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace tob
