#pragma once
#include <glm/glm.hpp>

namespace tob {

// The shape a body collides with, in the body's own frame (y up). A body's scale does not scale
// its shape: a resize is a new shape.
struct CollisionShape {
    enum class Kind { Box, Cylinder, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};    // Box: full size along x, y and z.
    float radius = 0.5f;     // Cylinder and capsule, about the y axis.
    float height = 1.0f;     // Cylinder and capsule: full height, a capsule's caps included.
    glm::vec3 offset{0.0f};  // The shape's centre relative to the body's origin.

    static CollisionShape box(const glm::vec3& size, const glm::vec3& offset = glm::vec3(0.0f));
    static CollisionShape cylinder(float radius, float height, const glm::vec3& offset = glm::vec3(0.0f));
    // A height below twice the radius is raised to it (a sphere).
    static CollisionShape capsule(float radius, float height, const glm::vec3& offset = glm::vec3(0.0f));

    bool operator==(const CollisionShape&) const = default;
};

}  // namespace tob
