#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tob {

namespace {

constexpr float TAU = glm::two_pi<float>();

uint32_t push(Surface& s, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    s.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(s.vertices.size() - 1);
}

void tri(Surface& s, uint32_t a, uint32_t b, uint32_t c) {
    s.indices.insert(s.indices.end(), {a, b, c});
}

// A flat rectangle centred on c spanned by the half-axes u (towards uv's right) and v (towards its
// top); it faces cross(u, v).
void rect(Surface& s, glm::vec3 c, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    const uint32_t a = push(s, c - u - v, n, {0.0f, 1.0f});
    const uint32_t b = push(s, c + u - v, n, {1.0f, 1.0f});
    const uint32_t d = push(s, c + u + v, n, {1.0f, 0.0f});
    const uint32_t e = push(s, c - u + v, n, {0.0f, 0.0f});
    tri(s, a, b, d);
    tri(s, a, d, e);
}

// Direction around the y axis for segment i of n: 0 points to +z, growing towards +x.
glm::vec2 around(int i, int n) {
    const float a = TAU * static_cast<float>(i % n) / static_cast<float>(n);
    return {std::sin(a), std::cos(a)};
}

// A flat disc at height y, facing up or down.
void disc(Surface& s, float radius, float y, int segments, bool up) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t c = push(s, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(s.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const glm::vec2 d = around(i, segments);
        push(s, {radius * d.x, y, radius * d.y}, n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i);
        if (up)
            tri(s, c, a, a + 1);
        else
            tri(s, c, a + 1, a);
    }
}

// Quads of a (columns + 1) x (rows + 1) vertex grid starting at `first`, row 0 at the top and
// columns running from left to right seen from outside. Triangles whose top or bottom edge has
// collapsed into a point are skipped.
void grid(Surface& s, uint32_t first, int columns, int rows, bool top_collapsed, bool bottom_collapsed) {
    const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (columns + 1) + i); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const uint32_t b0 = at(i, j + 1), b1 = at(i + 1, j + 1), t0 = at(i, j), t1 = at(i + 1, j);
            if (!(bottom_collapsed && j == rows - 1)) tri(s, b0, b1, t1);
            if (!(top_collapsed && j == 0)) tri(s, b0, t1, t0);
        }
}

// Rows of latitude from the angle phi0 to phi1 (0 is the top pole) of an ellipsoid.
void latitude_rows(Surface& s, float radius, float half_height, float y0, float phi0, float phi1,
                   int segments, int rings) {
    for (int j = 0; j <= rings; ++j) {
        const float phi = phi0 + (phi1 - phi0) * static_cast<float>(j) / static_cast<float>(rings);
        const float sp = std::sin(phi), cp = std::cos(phi);
        for (int i = 0; i <= segments; ++i) {
            const glm::vec2 d = around(i, segments);
            const glm::vec3 p(radius * sp * d.x, y0 + half_height * cp, radius * sp * d.y);
            // The gradient of the ellipsoid's equation; safe for a flattened one with a zero axis.
            glm::vec3 n(sp * d.x * half_height, cp * radius, sp * d.y * half_height);
            const float len = glm::length(n);
            n = len > 0.0f ? n / len : glm::vec3(0.0f, cp >= 0.0f ? 1.0f : -1.0f, 0.0f);
            push(s, p, n,
                 {static_cast<float>(i) / static_cast<float>(segments),
                  static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
}

}  // namespace

Surface make_box(glm::vec3 size) {
    const glm::vec3 h = 0.5f * size;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    Surface s;
    s.vertices.reserve(24);
    s.indices.reserve(36);
    rect(s, x, -z, y);
    rect(s, -x, z, y);
    rect(s, z, x, y);
    rect(s, -z, -x, y);
    rect(s, y, x, -z);
    rect(s, -y, x, z);
    return s;
}

Surface make_prism(glm::vec3 size) {
    const float a = size.x, b = size.y, c = size.z;
    Surface s;
    const glm::vec3 l(-a / 2, -b / 2, 0), r(a / 2, -b / 2, 0), top(0, b / 2, 0);
    for (const float zs : {-1.0f, 1.0f}) {
        const glm::vec3 off(0, 0, zs * c / 2), n(0, 0, zs);
        const uint32_t i0 = push(s, l + off, n, {zs < 0 ? 1.0f : 0.0f, 1.0f});
        const uint32_t i1 = push(s, r + off, n, {zs < 0 ? 0.0f : 1.0f, 1.0f});
        const uint32_t i2 = push(s, top + off, n, {0.5f, 0.0f});
        if (zs < 0)
            tri(s, i0, i2, i1);
        else
            tri(s, i0, i1, i2);
    }
    rect(s, {0, -b / 2, 0}, {a / 2, 0, 0}, {0, 0, c / 2});
    rect(s, {-a / 4, 0, 0}, {0, 0, c / 2}, {a / 4, b / 2, 0});
    rect(s, {a / 4, 0, 0}, {0, 0, -c / 2}, {-a / 4, b / 2, 0});
    return s;
}

Surface make_cylinder(float bottom_radius, float top_radius, float height, int radial_segments, int rings) {
    const int n = std::max(radial_segments, 3);
    rings = std::max(rings, 1);
    const float slope = height != 0.0f ? (bottom_radius - top_radius) / height : 0.0f;
    Surface s;
    for (int j = 0; j <= rings; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rings);  // 0 at the top
        const float y = height * (0.5f - t);
        const float r = top_radius + (bottom_radius - top_radius) * t;
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 d = around(i, n);
            push(s, {r * d.x, y, r * d.y}, glm::normalize(glm::vec3(d.x, slope, d.y)),
                 {static_cast<float>(i) / static_cast<float>(n), t});
        }
    }
    grid(s, 0, n, rings, top_radius == 0.0f, bottom_radius == 0.0f);
    if (top_radius != 0.0f) disc(s, top_radius, height / 2, n, true);
    if (bottom_radius != 0.0f) disc(s, bottom_radius, -height / 2, n, false);
    return s;
}

Surface make_ellipsoid(float radius, float height, int radial_segments, int rings) {
    const int n = std::max(radial_segments, 3);
    rings = std::max(rings, 2);
    Surface s;
    latitude_rows(s, radius, height / 2, 0.0f, 0.0f, glm::pi<float>(), n, rings);
    grid(s, 0, n, rings, true, true);
    return s;
}

Surface make_hemisphere(float radius, float height, int radial_segments, int rings) {
    const int n = std::max(radial_segments, 3);
    rings = std::max(rings, 1);
    Surface s;
    latitude_rows(s, radius, height, 0.0f, 0.0f, glm::half_pi<float>(), n, rings);
    grid(s, 0, n, rings, true, false);
    disc(s, radius, 0.0f, n, false);
    return s;
}

Surface make_torus(float inner_radius, float outer_radius, int ring_segments, int pipe_segments) {
    const int n = std::max(ring_segments, 3), m = std::max(pipe_segments, 3);
    const float centre = (inner_radius + outer_radius) / 2, tube = (outer_radius - inner_radius) / 2;
    Surface s;
    // Rows go around the tube from its outer equator downward and back up through the hole, so that
    // the footprint reaches the outer radius exactly and, like every grid here, rows run downward on
    // the outer face.
    for (int j = 0; j <= m; ++j) {
        const float phi = -TAU * static_cast<float>(j) / static_cast<float>(m);
        const float cp = std::cos(phi), sp = std::sin(phi);
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 d = around(i, n);
            const float r = centre + tube * cp;
            push(s, {r * d.x, tube * sp, r * d.y}, {cp * d.x, sp, cp * d.y},
                 {static_cast<float>(i) / static_cast<float>(n),
                  static_cast<float>(j) / static_cast<float>(m)});
        }
    }
    grid(s, 0, n, m, false, false);
    return s;
}

Surface make_quad(glm::vec2 size) {
    Surface s;
    rect(s, glm::vec3(0.0f), {size.x / 2, 0, 0}, {0, size.y / 2, 0});
    return s;
}

}  // namespace tob
