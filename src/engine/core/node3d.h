#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.h"

namespace tob {

// A node with a place in 3D space. Rotation is Euler angles in radians, applied Y, then X, then Z
// (yaw, pitch, roll), so a yaw alone turns about the up axis and yaw 0 faces -z.
class Node3D : public Node {
  public:
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    // Neither this node nor anything below it ever moves (a level's walls and scenery): the
    // renderer keeps their shadows from frame to frame, redrawing them when the set changes.
    bool is_static = false;
    // Drawn screen-door faded, with this node's subtree: 0 solid, 1 gone. The strongest fade on the
    // way down counts. Shadows stay whole, so a faded model still stands in the light.
    float fade = 0.0f;

    glm::mat4 local_transform() const;
    glm::mat4 global_transform() const;
    glm::vec3 global_position() const;
    // Places the node so that its global position is p (parents' transforms taken into account).
    void set_global_position(const glm::vec3& p);

    // The nearest Node3D ancestor, if any.
    Node3D* parent3d() const;
};

}  // namespace tob
