#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/physics/collision_shape.h"

namespace tob {

class CollisionWorld;

// A character that moves by its velocity and slides along what it meets (move-and-slide on the
// world's shape sweeps and contact tests). It sits on no layer itself: queries never hit it; it
// collides with the bodies on the layers of its mask. Its shape is upright (yaw plays no part).
class CharacterBody3D : public Node3D {
  public:
    CharacterBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t mask);

    glm::vec3 velocity{0.0f};
    uint32_t collision_mask;
    // Steepest surface, in radians from level, that still counts as floor.
    float floor_max_angle = glm::radians(50.0f);
    // How far below it the body looks for a floor to stay on after walking off one.
    float floor_snap_length = 0.6f;

    const CollisionShape& shape() const { return _shape; }
    // Takes effect at once; a larger shape that now overlaps something is pushed out on the next move.
    void set_shape(const CollisionShape& shape) { _shape = shape; }

    // Moves by velocity * dt, sliding along walls and floors, then snaps down onto a floor it was
    // standing on. Velocity loses the parts that ran into surfaces.
    void move_and_slide(float dt);

    bool is_on_floor() const { return _on_floor; }
    bool is_on_wall() const { return _on_wall; }
    bool is_on_ceiling() const { return _on_ceiling; }
    glm::vec3 floor_normal() const { return _floor_normal; }

  private:
    void _depenetrate();
    bool _is_floor(const glm::vec3& normal) const;

    CollisionWorld& _world;
    CollisionShape _shape;
    bool _on_floor = false, _on_wall = false, _on_ceiling = false;
    glm::vec3 _floor_normal{0.0f, 1.0f, 0.0f};
};

}  // namespace tob
