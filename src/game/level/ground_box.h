#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

namespace game {

// A box standing on the ground as seen from above: its centre (x, z), its half extents along its
// own axes and its yaw (which turns +x toward -z, as every facing in the game).
struct GroundBox {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    glm::vec2 ax{1.0f, 0.0f}, az{0.0f, 1.0f};  // the box's x and z axes on the ground

    GroundBox() = default;
    GroundBox(glm::vec2 c, glm::vec2 h, float yaw)
        : centre(c), half(h), ax(std::cos(yaw), -std::sin(yaw)), az(std::sin(yaw), std::cos(yaw)) {}

    glm::vec2 local(const glm::vec2& p) const { return {glm::dot(p - centre, ax), glm::dot(p - centre, az)}; }
    glm::vec2 world(const glm::vec2& l) const { return centre + ax * l.x + az * l.y; }
    // How far p is from the box; 0 inside it.
    float distance(const glm::vec2& p) const {
        return glm::length(glm::max(glm::abs(local(p)) - half, glm::vec2(0.0f)));
    }
    // Where along a -> b (0..1) the segment first enters the box grown by `grow` on every side; none
    // when it passes outside or only grazes it.
    std::optional<float> entry(const glm::vec2& a, const glm::vec2& b, float grow) const {
        const glm::vec2 la = local(a), d = local(b) - la, h = half + glm::vec2(grow);
        float t0 = 0.0f, t1 = 1.0f;
        for (int i = 0; i < 2; ++i) {
            if (std::abs(d[i]) < 1e-6f) {
                if (std::abs(la[i]) >= h[i]) return std::nullopt;
                continue;
            }
            float u = (-h[i] - la[i]) / d[i], v = (h[i] - la[i]) / d[i];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
        }
        if (t1 - t0 < 1e-4f) return std::nullopt;
        return t0;
    }
    // How far two boxes reach into each other (separating axes): the shortest push that parts
    // them; 0 or less when they are apart.
    float overlap(const GroundBox& o) const {
        const glm::vec2 axes[4] = {ax, az, o.ax, o.az};
        const glm::vec2 d = o.centre - centre;
        float depth = std::numeric_limits<float>::max();
        for (const glm::vec2& n : axes) {
            const float ra = half.x * std::abs(glm::dot(n, ax)) + half.y * std::abs(glm::dot(n, az));
            const float rb = o.half.x * std::abs(glm::dot(n, o.ax)) + o.half.y * std::abs(glm::dot(n, o.az));
            depth = std::min(depth, ra + rb - std::abs(glm::dot(d, n)));
        }
        return depth;
    }
};

}  // namespace game
