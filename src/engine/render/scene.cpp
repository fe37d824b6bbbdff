/*
 * Measures the world-space box around a subtree's visible meshes and orders cameras by when they
 * were last made current. The box is grown recursively, handing each node's world matrix down to
 * its children.
 */
#include "engine/render/scene.h"

namespace tob {

namespace {

// Incremented before use, so the first camera made current gets 1 and outranks the default serial
// of 0.
uint64_t g_camera_serial = 0;

void grow_by_meshes(const Node& n, const glm::mat4& parent, std::optional<Aabb>& box) {
    if (!n.visible) return;
    glm::mat4 world = parent;
    if (const auto* n3 = dynamic_cast<const Node3D*>(&n)) world = parent * n3->local_transform();
    const auto* mi = dynamic_cast<const MeshInstance3D*>(&n);
    if (mi && mi->mesh && !mi->mesh->surfaces.empty()) {
        const Aabb b = mi->mesh->bounds();
        // Each bit of the index picks max or min on one axis: corner 5 (binary 101) is max x, min
        // y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                  (corner & 4) ? b.max.z : b.min.z);
            const glm::vec3 p = glm::vec3(world * glm::vec4(local, 1.0f));
            if (!box) box = Aabb{p, p};
            box->min = glm::min(box->min, p);
            box->max = glm::max(box->max, p);
        }
    }
    for (const auto& c : n.children()) grow_by_meshes(*c, world, box);
}

}  // namespace

std::optional<Aabb> drawn_bounds(const Node3D& root) {
    std::optional<Aabb> box;
    const Node3D* parent = root.parent3d();
    grow_by_meshes(root, parent ? parent->global_transform() : glm::mat4(1.0f), box);
    return box;
}

void Camera3D::make_current() {
    current = true;
    current_serial = ++g_camera_serial;
}

}  // namespace tob
