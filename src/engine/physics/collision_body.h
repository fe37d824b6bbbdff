#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/node3d.h"
#include "engine/physics/collision_shape.h"

class btCollisionObject;

namespace tob {

class CollisionWorld;

// A node with one collision shape in a CollisionWorld. The body is in the world while the node is
// inside a scene tree, at the node's global transform: it joins on entering the tree and leaves on
// exiting it (freeing a node exits it first), so a freed body is never hit by a query.
//
// Layers and masks are bits. A query or a moving body with mask m meets the bodies whose layer
// has a bit of m; a body's own mask only says what it would meet if it moved.
//
// Shape changes (set_shape, set_shape_disabled) take effect at the end of the frame of the tree the
// body is in, so a query later in the same frame still sees the old shape; outside a tree they take
// effect at once. Layer and mask changes take effect at once.
class CollisionBody3D : public Node3D {
  public:
    ~CollisionBody3D() override;

    uint32_t collision_layer() const { return _layer; }
    uint32_t collision_mask() const { return _mask; }
    void set_collision_layer(uint32_t layer);
    void set_collision_mask(uint32_t mask);

    // The shape and disabled state in effect now.
    const CollisionShape& shape() const { return _shape; }
    bool shape_disabled() const { return _disabled; }
    void set_shape(const CollisionShape& shape);
    void set_shape_disabled(bool disabled);

    // Whether queries can hit this body now: in a tree, with a live world and an enabled shape.
    bool in_world() const { return _in_bullet; }

    // Hands the node's global transform to the world. Needed after the node or a parent was moved
    // by hand; entering the tree does it by itself.
    void sync_transform();

    // Null once the world is gone.
    CollisionWorld* world() const { return _world; }
    const btCollisionObject* bullet_object() const;

    void enter_tree() override;
    void exit_tree() override;

  protected:
    enum class Motion { Static, Kinematic };
    CollisionBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer, uint32_t mask,
                    Motion motion);

  private:
    friend class CollisionWorld;
    struct Bullet;

    void _apply_pending();
    void _rebuild_shape();
    void _update_membership();
    void _add_to_bullet();
    void _remove_from_bullet();
    void _world_gone();

    CollisionWorld* _world;
    std::unique_ptr<Bullet> _bt;
    CollisionShape _shape;
    bool _disabled = false;
    std::optional<CollisionShape> _pending_shape;
    std::optional<bool> _pending_disabled;
    uint32_t _layer;
    uint32_t _mask;
    bool _entered = false;  // between enter_tree and exit_tree
    bool _in_bullet = false;
};

// A body that does not move once placed: walls, fences, placed props.
class StaticBody3D : public CollisionBody3D {
  public:
    StaticBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer, uint32_t mask = 0);
};

// A body placed directly by its owner, each move visible to queries at once.
class KinematicBody3D : public CollisionBody3D {
  public:
    KinematicBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer, uint32_t mask = 0);
    // Moves the node to a global position, turned by yaw (radians about up, relative to its parent).
    void place(const glm::vec3& global_position, float yaw);
};

}  // namespace tob
