/*
 * Finds a mesh's bounding box from its vertices alone, ignoring the indices.
 */
#include "engine/render/mesh.h"

#include <limits>

namespace tob {

Aabb Mesh::bounds() const {
    const float inf = std::numeric_limits<float>::infinity();
    glm::vec3 lo(inf), hi(-inf);
    bool any = false;
    for (const auto& s : surfaces)
        for (const auto& v : s.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            any = true;
        }
    // Without vertices, lo and hi are still infinite, so return a zero box.
    if (!any) return {};
    return {lo, hi};
}

}  // namespace tob
