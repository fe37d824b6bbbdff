/*
 * Describes collision shapes and turns them into Bullet's shapes and transforms. The factories
 * fill in `size` for every kind, but make_shape() reads it for boxes alone and uses radius and
 * height for the rest. The shape's offset is not part of the Bullet shape: shape_transform() adds
 * it to the origin, so a shape and its transform must come from the same CollisionShape.
 */
#include "engine/physics/collision_shape.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace tob {

CollisionShape CollisionShape::box(const glm::vec3& size, const glm::vec3& offset) {
    CollisionShape s;
    s.kind = Kind::Box;
    s.size = size;
    s.offset = offset;
    return s;
}

CollisionShape CollisionShape::cylinder(float radius, float height, const glm::vec3& offset) {
    CollisionShape s;
    s.kind = Kind::Cylinder;
    s.radius = radius;
    s.height = height;
    // The bounding box: radius 0.5 and height 2 give (1, 2, 1).
    s.size = glm::vec3(2.0f * radius, height, 2.0f * radius);
    s.offset = offset;
    return s;
}

CollisionShape CollisionShape::capsule(float radius, float height, const glm::vec3& offset) {
    CollisionShape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = std::max(height, 2.0f * radius);
    s.size = glm::vec3(2.0f * radius, s.height, 2.0f * radius);
    s.offset = offset;
    return s;
}

namespace bullet {

namespace {
constexpr float MIN_EXTENT = 0.01f;
}

std::unique_ptr<btConvexShape> make_shape(const CollisionShape& s) {
    switch (s.kind) {
        case CollisionShape::Kind::Cylinder: {
            const float r = std::max(s.radius, MIN_EXTENT);
            const float h = std::max(s.height, MIN_EXTENT);
            // Bullet takes half extents: radius 0.4 and height 1.8 become (0.4, 0.9, 0.4).
            return std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
        }
        case CollisionShape::Kind::Capsule: {
            // Radius 0.4 and height 1.8 leave a straight part of 1.0. A raised radius can exceed
            // half the height, so the straight part is held at zero or more.
            const float r = std::max(s.radius, MIN_EXTENT);
            // Bullet's capsule height is the straight part between the caps.
            return std::make_unique<btCapsuleShape>(r, std::max(s.height - 2.0f * r, 0.0f));
        }
        case CollisionShape::Kind::Box:
            break;
    }
    return std::make_unique<btBoxShape>(to_bt(glm::max(s.size, glm::vec3(MIN_EXTENT)) * 0.5f));
}

btTransform shape_transform(const CollisionShape& shape, const glm::vec3& position, float yaw) {
    btTransform t;
    t.setIdentity();
    t.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    // The offset turns with the body: (0, 0, 1) at a yaw of 90 degrees lands at (1, 0, 0) from
    // `position`.
    t.setOrigin(to_bt(position) + t.getBasis() * to_bt(shape.offset));
    return t;
}

btTransform shape_transform(const CollisionShape& shape, const glm::mat4& body) {
    glm::vec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 c(body[i]);
        const float len = glm::length(c);
        // Dividing by the column's length takes the scale out; a column scaled to nothing has no
        // direction, so the matching unit axis stands in.
        axes[i] = len > 1e-6f ? c / len : glm::vec3(i == 0, i == 1, i == 2);
    }
    // btMatrix3x3 takes its values row by row, while the axes are columns.
    const btMatrix3x3 basis(axes[0].x, axes[1].x, axes[2].x, axes[0].y, axes[1].y, axes[2].y, axes[0].z,
                            axes[1].z, axes[2].z);
    btTransform t(basis, to_bt(glm::vec3(body[3])));
    t.setOrigin(t.getOrigin() + basis * to_bt(shape.offset));
    return t;
}

}  // namespace bullet
}  // namespace tob
