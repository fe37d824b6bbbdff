/*
 * Fits one or two orthographic shadow projections to what a camera sees, and works out where each
 * lands in a shared atlas. The camera's depth range is cut into slices, whose eight corners go
 * from camera space to world space and on to the light's view space, where a window in x and y is
 * chosen around them. The depth range along the light comes from the casters alone and is shared
 * by the cascades. A result with `count` 0 means there is nothing to fit.
 */
#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tob {

glm::mat4 CameraView::view() const {
    return glm::inverse(world);
}

glm::mat4 CameraView::projection_matrix() const {
    if (projection == Projection::Perspective)
        return glm::perspective(glm::radians(fov_deg), aspect, near_plane, far_plane);
    // `ortho_size` is the full height of the view, so half of it lies on each side of the axis.
    const float h = ortho_size * 0.5f;
    return glm::ortho(-h * aspect, h * aspect, -h, h, near_plane, far_plane);
}

namespace {

// Writes the corners at depth `d0` to out[0..3] and those at `d1` to out[4..7], in world space.
// Bit 0 of `k` picks the side, bit 1 top or bottom.
void slice_corners(const CameraView& c, float d0, float d1, glm::vec3 out[8]) {
    for (int i = 0; i < 2; ++i) {
        const float d = i == 0 ? d0 : d1;
        const float hh = c.projection == Projection::Perspective
                             ? d * std::tan(glm::radians(c.fov_deg) * 0.5f)
                             : c.ortho_size * 0.5f;
        const float hw = hh * c.aspect;
        for (int k = 0; k < 4; ++k) {
            // The camera looks down its own -z, so a point at depth `d` sits at z = -d.
            const glm::vec4 p((k & 1) ? hw : -hw, (k & 2) ? hh : -hh, -d, 1.0f);
            out[i * 4 + k] = glm::vec3(c.world * p);
        }
    }
}

Aabb light_bounds(const glm::mat4& light_view, const glm::vec3* points, int n) {
    // Starts inside out, so that the first point sets both ends.
    Aabb b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = glm::vec3(light_view * glm::vec4(points[i], 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace

AtlasLookup atlas_lookup(int i, const glm::mat4& projection) {
    // Takes clip space, -1 to 1, to the cascade's half: x becomes 0.25 ± 0.25 (0 to 0.5) for
    // cascade 0 and 0.75 ± 0.25 (0.5 to 1) for cascade 1, while y and depth become 0 to 1.
    const glm::mat4 to_atlas = glm::translate(glm::mat4(1.0f), glm::vec3(0.25f + 0.5f * i, 0.5f, 0.5f)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(0.25f, 0.5f, 0.5f));
    // An orthographic box only scales and moves each axis.
    const glm::mat4 m = to_atlas * projection;
    return {glm::vec3(m[0][0], m[1][1], m[2][2]), glm::vec3(m[3])};
}

ShadowCascades fit_shadow_cascades(const CameraView& cam, glm::vec3 light_dir, float max_distance,
                                   int cascades, const Aabb& casters, int resolution) {
    ShadowCascades out;
    if (glm::any(glm::greaterThan(casters.min, casters.max)) || glm::length(light_dir) < 1e-6f ||
        resolution < 1)
        return out;
    light_dir = glm::normalize(light_dir);
    // `lookAt` breaks down when up is parallel to the direction, so a nearly vertical light takes
    // z as up.
    const glm::vec3 up = std::abs(light_dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With the eye at the origin this is a pure rotation that ignores the camera; the texel grid
    // used for snapping below would otherwise move with the view.
    const glm::mat4 light_view = glm::lookAt(glm::vec3(0.0f), light_dir, up);

    glm::vec3 box[8];
    for (int k = 0; k < 8; ++k)
        box[k] = glm::vec3((k & 1) ? casters.max.x : casters.min.x, (k & 2) ? casters.max.y : casters.min.y,
                           (k & 4) ? casters.max.z : casters.min.z);
    const Aabb caster_ls = light_bounds(light_view, box, 8);
    // The light looks down -z: nearer casters have larger z.
    const float z_near = -caster_ls.max.z - 1.0f, z_far = -caster_ls.min.z + 1.0f;
    out.light_view = light_view;
    out.z_near = z_near;
    out.z_far = z_far;

    float ranges[3];
    const bool ortho = cam.projection == Projection::Orthographic;
    if (ortho) {
        out.count = 1;
        ranges[0] = cam.near_plane;
        ranges[1] = cam.far_plane;
    } else {
        const float far = std::min(max_distance, cam.far_plane);
        if (far <= cam.near_plane) return out;
        out.count = std::clamp(cascades, 1, 2);
        ranges[0] = cam.near_plane;
        // With far at 100 the slices are 0.1 to 28 and 28 to 100. The max keeps the split from
        // falling before the near plane.
        ranges[1] = out.count == 2 ? std::max(cam.near_plane, far * 0.28f) : far;
        ranges[2] = far;
    }

    for (int i = 0; i < out.count; ++i) {
        glm::vec3 corners[8];
        slice_corners(cam, ranges[i], ranges[i + 1], corners);
        float x0, x1, y0, y1;
        if (ortho) {
            // A still view from far away: the tightest box around what it sees and what casts.
            const Aabb s = light_bounds(light_view, corners, 8);
            x0 = std::max(s.min.x, caster_ls.min.x), x1 = std::min(s.max.x, caster_ls.max.x);
            y0 = std::max(s.min.y, caster_ls.min.y), y1 = std::min(s.max.y, caster_ls.max.y);
            // What the camera sees and what casts do not overlap from the light, so no cascade is
            // left.
            if (x1 <= x0 || y1 <= y0) {
                out.count = 0;
                return out;
            }
            out.texel_world[i] = std::max(x1 - x0, y1 - y0) / static_cast<float>(resolution);
        } else {
            // A sphere keeps the cascade's size fixed as the camera turns; snapping its centre to
            // whole texels keeps the shadow edges from crawling as it moves.
            glm::vec3 center(0.0f);
            for (const auto& c : corners) center += c / 8.0f;
            float r = 0.0f;
            for (const auto& c : corners) r = std::max(r, glm::length(c - center));
            // Rounding up to a sixteenth absorbs the float noise that would make the size flicker:
            // 10.01 becomes 10.0625.
            r = std::ceil(r * 16.0f) / 16.0f;
            const float texel = 2.0f * r / static_cast<float>(resolution);
            glm::vec3 cs = glm::vec3(light_view * glm::vec4(center, 1.0f));
            cs.x = std::floor(cs.x / texel) * texel;
            cs.y = std::floor(cs.y / texel) * texel;
            x0 = cs.x - r, x1 = cs.x + r, y0 = cs.y - r, y1 = cs.y + r;
            out.texel_world[i] = texel;
        }
        out.split[i] = ranges[i + 1];
        out.window[i] = {x0, x1, y0, y1};
        const glm::mat4 projection = glm::ortho(x0, x1, y0, y1, z_near, z_far);
        out.light_view_proj[i] = projection * light_view;
        out.lookup[i] = atlas_lookup(i, projection);
    }
    if (out.count == 1) out.split[1] = out.split[0];
    return out;
}

}  // namespace tob
