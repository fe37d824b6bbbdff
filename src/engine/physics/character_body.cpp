/*
 * Moves an upright character in three stages: out of what it overlaps, along its motion with a
 * limited number of slides, then down onto a floor it has just left. Each stage changes `position`
 * and the next starts from there. The contact flags are rebuilt on every move, and the previous
 * floor flag decides whether the last stage runs.
 */
#include "engine/physics/character_body.h"

#include <cmath>

#include "engine/physics/collision_world.h"

namespace tob {

namespace {
constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
// The gap kept between the body and what it touches, so that the next sweep along a surface does
// not start in contact with it.
constexpr float SKIN = 0.01f;
constexpr int MAX_SLIDES = 5;
constexpr int MAX_DEPENETRATION_STEPS = 4;
// Surfaces facing this far down count as ceiling.
constexpr float CEILING_DOT = -0.7f;
}  // namespace

CharacterBody3D::CharacterBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t mask)
    : collision_mask(mask), _world(world), _shape(shape) {}

bool CharacterBody3D::_is_floor(const glm::vec3& n) const {
    // At the default 50 degrees the limit is about 0.643: a 45 degree slope (0.707) is floor, a 60
    // degree one (0.5) is not. The tolerance keeps a slope right at the limit from flickering.
    return glm::dot(n, UP) >= std::cos(floor_max_angle) - 1e-4f;
}

void CharacterBody3D::_depenetrate() {
    for (int i = 0; i < MAX_DEPENETRATION_STEPS; ++i) {
        // Pushing out of one body can end or cause other overlaps, so contacts are asked for anew
        // at each step.
        auto contacts = _world.contacts(_shape, position, 0.0f, collision_mask);
        const CollisionWorld::Contact* deepest = nullptr;
        for (const auto& c : contacts)
            if (!deepest || c.depth > deepest->depth) deepest = &c;
        if (!deepest || deepest->depth <= 1e-4f) return;
        position += deepest->normal * (deepest->depth + SKIN);
    }
}

void CharacterBody3D::move_and_slide(float dt) {
    bool was_on_floor = _on_floor;
    _on_floor = _on_wall = _on_ceiling = false;
    _depenetrate();

    glm::vec3 motion = velocity * dt;
    for (int i = 0; i < MAX_SLIDES && glm::length(motion) > 1e-5f; ++i) {
        auto hit = _world.sweep_shape(_shape, position, position + motion, 0.0f, collision_mask);
        if (!hit) {
            position += motion;
            break;
        }
        glm::vec3 n = glm::normalize(hit->normal);
        // With a motion of 1 and a hit at 0.4 the body advances 0.4, backs off by SKIN, and has
        // 0.6 left to slide.
        position += motion * hit->fraction + n * SKIN;
        if (_is_floor(n)) {
            _on_floor = true;
            _floor_normal = n;
        } else if (glm::dot(n, UP) <= CEILING_DOT) {
            _on_ceiling = true;
        } else {
            _on_wall = true;
        }
        glm::vec3 rest = motion * (1.0f - hit->fraction);
        // Drops the part that points into the surface: a rest of (0.3, 0, 0.3) against a wall with
        // normal (-1, 0, 0) becomes (0, 0, 0.3).
        motion = rest - n * glm::dot(rest, n);
        float into = glm::dot(velocity, n);
        // Velocity already leading away from the surface is kept.
        if (into < 0.0f) velocity -= n * into;
        // Standing on a slope must not slide the body down it.
        if (_on_floor && glm::dot(n, UP) < 0.9999f && motion.y < 0.0f && velocity.y <= 0.0f) motion.y = 0.0f;
    }

    // A rising body is not snapped, or a jump would be pulled back to the floor.
    if (was_on_floor && !_on_floor && velocity.y <= 0.0f && floor_snap_length > 0.0f) {
        glm::vec3 down = position - UP * floor_snap_length;
        auto hit = _world.sweep_shape(_shape, position, down, 0.0f, collision_mask);
        if (hit && _is_floor(glm::normalize(hit->normal))) {
            position += (down - position) * hit->fraction + UP * SKIN;
            _on_floor = true;
            _floor_normal = glm::normalize(hit->normal);
            velocity.y = 0.0f;
        }
    }
}

}  // namespace tob
