/*
 * Simulates a burst of particles on the CPU. restart() draws all of them at once with staggered
 * births, process() ages and moves them, and live_positions() reports those currently alive. A
 * particle's age carries its state: negative while waiting, then alive until it reaches the
 * lifetime.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"

namespace tob {

namespace {

// A uniformly drawn direction within `spread` radians of `axis`.
glm::vec3 spread_direction(glm::vec3 axis, float spread, Pcg32& rng) {
    axis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float cos_max = std::cos(std::clamp(spread, 0.0f, 3.14159265f));
    // Equal bands of height on a sphere have equal area, so drawing the height rather than the
    // angle avoids crowding near the axis. A spread of 90 degrees gives cos_max 0, a half sphere.
    const float z = 1.0f - static_cast<float>(rng.randf()) * (1.0f - cos_max);
    const float phi = static_cast<float>(rng.randf()) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // A helper nearly parallel to the axis would make the cross product vanish and normalize()
    // fail.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * z + u * (r * std::cos(phi)) + v * (r * std::sin(phi));
}

}  // namespace

void ParticleBurst3D::restart() {
    Pcg32& rng = global_rng();
    const glm::vec3 origin = global_position();
    // A lifetime of 2 and explosiveness of 0.75 leave a window of 0.5; five particles then start
    // at 0, 0.1, 0.2, 0.3 and 0.4.
    const float window = static_cast<float>(lifetime) * (1.0f - std::clamp(explosiveness, 0.0f, 1.0f));
    const int n = std::max(amount, 0);
    _particles.clear();
    _particles.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float speed = initial_velocity_min +
                            static_cast<float>(rng.randf()) * (initial_velocity_max - initial_velocity_min);
        const glm::vec3 dir = spread_direction(direction, glm::radians(spread_deg), rng);
        const float delay = n > 1 ? window * static_cast<float>(i) / static_cast<float>(n) : 0.0f;
        _particles.push_back({origin, dir * speed, -delay});
    }
    _time = 0.0;
    _running = n > 0 && lifetime > 0.0;
}

void ParticleBurst3D::process(double dt) {
    if (!_running) return;
    _time += dt;
    const float fdt = static_cast<float>(dt);
    bool any_left = false;
    for (auto& p : _particles) {
        const float before = p.age;
        p.age += fdt;
        if (p.age < 0.0f) {
            any_left = true;
            continue;
        }
        // A particle born inside this step moves only for the part of the step after its birth.
        const float live_dt = before < 0.0f ? p.age : fdt;
        if (p.age < lifetime) {
            p.velocity += gravity * live_dt;
            p.position += p.velocity * live_dt;
            any_left = true;
        }
    }
    // Waiting particles count as left, so a gap between births does not end the burst.
    _running = any_left;
}

std::vector<glm::vec3> ParticleBurst3D::live_positions() const {
    std::vector<glm::vec3> out;
    if (!_running) return out;
    for (const auto& p : _particles)
        if (p.age >= 0.0f && p.age < lifetime) out.push_back(p.position);
    return out;
}

}  // namespace tob
