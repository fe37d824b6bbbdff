/*
 * Builds transforms by walking up the 3D ancestors, passing over plain nodes in between. Nothing
 * is cached, so each call reflects the current fields and costs the whole walk.
 */
#include "engine/core/node3d.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tob {

glm::mat4 Node3D::local_transform() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, rotation.y, glm::vec3(0, 1, 0));
    m = glm::rotate(m, rotation.x, glm::vec3(1, 0, 0));
    m = glm::rotate(m, rotation.z, glm::vec3(0, 0, 1));
    // Each call multiplies on the right, so a point is scaled first and translated last.
    return glm::scale(m, scale);
}

Node3D* Node3D::parent3d() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* n3 = dynamic_cast<Node3D*>(p)) return n3;
    return nullptr;
}

glm::mat4 Node3D::global_transform() const {
    glm::mat4 m = local_transform();
    for (Node3D* p = parent3d(); p; p = p->parent3d()) m = p->local_transform() * m;
    return m;
}

glm::vec3 Node3D::global_position() const {
    return glm::vec3(global_transform()[3]);
}

void Node3D::set_global_position(const glm::vec3& p) {
    Node3D* par = parent3d();
    if (!par) {
        position = p;
        return;
    }
    // With an unrotated, unscaled parent at (5, 0, 0), p = (7, 0, 0) gives position (2, 0, 0). A
    // zero scale above has no inverse.
    position = glm::vec3(glm::inverse(par->global_transform()) * glm::vec4(p, 1.0f));
}

}  // namespace tob
