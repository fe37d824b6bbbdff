#pragma once
// Conversions between our types and Bullet's, shared by the physics sources only.
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/collision_shape.h"

namespace tob::bullet {

inline btVector3 to_bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 to_glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// Degenerate sizes are raised to a small minimum: Bullet misbehaves on zero extents.
std::unique_ptr<btConvexShape> make_shape(const CollisionShape& shape);

// The transform of a shape whose body origin is at `position`, turned by yaw about up.
btTransform shape_transform(const CollisionShape& shape, const glm::vec3& position, float yaw);

// The transform of a shape whose body has the given global transform (scale ignored).
btTransform shape_transform(const CollisionShape& shape, const glm::mat4& body);

}  // namespace tob::bullet
