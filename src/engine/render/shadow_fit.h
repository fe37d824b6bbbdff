#pragma once
#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/scene.h"

namespace tob {

// How a camera sees: enough to rebuild its frustum.
struct CameraView {
    glm::mat4 world{1.0f};
    Projection projection = Projection::Perspective;
    float fov_deg = 70.0f;
    float ortho_size = 100.0f;
    float near_plane = 0.1f;
    float far_plane = 600.0f;
    float aspect = 16.0f / 9.0f;

    glm::mat4 view() const;
    glm::mat4 projection_matrix() const;
};

// Where a light-space point lands in the shadow atlas: its coordinates and depth there are the
// point times `scale` plus `offset`.
struct AtlasLookup {
    glm::vec3 scale{1.0f};
    glm::vec3 offset{0.0f};
};

// The sun's shadow map: up to two cascades side by side in one depth atlas. Cascade i covers view
// depths up to `split[i]`; `light_view_proj[i]` maps world space to the cascade's clip space and
// `lookup[i]` the light's view space to its atlas coordinates and depth.
struct ShadowCascades {
    int count = 0;
    float split[2] = {0.0f, 0.0f};
    glm::mat4 light_view_proj[2]{glm::mat4(1.0f), glm::mat4(1.0f)};
    AtlasLookup lookup[2];
    float texel_world[2] = {0.0f, 0.0f};
    // What the matrices are made of: the light's view, the depth range along it, and each
    // cascade's window (x0, x1, y0, y1) in the light's view space.
    glm::mat4 light_view{1.0f};
    float z_near = 0.0f, z_far = 0.0f;
    glm::vec4 window[2]{glm::vec4(0.0f), glm::vec4(0.0f)};
};

// Maps the light's view space through `projection`, an orthographic box, into cascade `i`'s half
// of the atlas.
AtlasLookup atlas_lookup(int i, const glm::mat4& projection);

// Fits the cascades to the camera's view up to `max_distance` and to the casters' bounds (world
// space), snapped to whole texels of a `resolution`-texel square per cascade so that shadows hold
// still while the camera moves. Orthographic views get one cascade over their whole depth.
ShadowCascades fit_shadow_cascades(const CameraView& cam, glm::vec3 light_dir, float max_distance,
                                   int cascades, const Aabb& casters, int resolution);

}  // namespace tob
