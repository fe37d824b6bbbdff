/*
 * Merges pieces of geometry into one growing mesh: add() finds or opens the surface for the
 * material, then appends transformed vertices and re-based indices. take() moves the result out
 * and leaves an empty mesh behind.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <utility>

namespace tob {

void MeshBuilder::add(const Surface& geometry, const glm::mat4& transform, const MaterialRef& material) {
    // Materials are compared by pointer, so equal but separate ones get separate surfaces.
    auto it = std::find_if(_mesh.surfaces.begin(), _mesh.surfaces.end(),
                           [&](const Surface& s) { return s.material == material; });
    if (it == _mesh.surfaces.end()) {
        _mesh.surfaces.push_back({{}, {}, material});
        it = _mesh.surfaces.end() - 1;
    }
    Surface& dst = *it;
    const glm::mat3 linear(transform);
    const bool mirrored = glm::determinant(linear) < 0.0f;
    // The cofactor matrix is the inverse transpose scaled by the determinant; unlike the inverse it
    // stays finite for a transform that flattens a part to nothing.
    glm::mat3 normal_m(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                       glm::cross(linear[0], linear[1]));
    // A negative determinant flips the cofactor's sign: scaling x by -1 gives diagonal (1, -1,
    // -1), and negating restores (-1, 1, 1).
    if (mirrored) normal_m = -normal_m;
    const auto base = static_cast<uint32_t>(dst.vertices.size());

    dst.vertices.reserve(dst.vertices.size() + geometry.vertices.size());
    for (const Vertex& v : geometry.vertices) {
        const glm::vec3 n = normal_m * v.normal;
        const float len = glm::length(n);
        dst.vertices.push_back(
            {glm::vec3(transform * glm::vec4(v.position, 1.0f)), len > 0.0f ? n / len : n, v.uv});
    }
    dst.indices.reserve(dst.indices.size() + geometry.indices.size());
    // Leftover indices that form no full triangle are dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const uint32_t a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
        // Mirroring reverses the winding, so two corners are swapped to turn it back.
        if (mirrored)
            dst.indices.insert(dst.indices.end(), {base + a, base + c, base + b});
        else
            dst.indices.insert(dst.indices.end(), {base + a, base + b, base + c});
    }
}

Mesh MeshBuilder::take() {
    return std::exchange(_mesh, Mesh{});
}

}  // namespace tob
