#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace tob {

// Merges transformed pieces of geometry into one mesh with one surface per material: pieces given
// the same MaterialRef share a surface, and surfaces keep the order in which their materials first
// came. Fewer surfaces mean fewer draws, however many parts a model has.
class MeshBuilder {
  public:
    // Appends the geometry's triangles moved by `transform` (normals by its inverse transpose; a
    // mirroring transform keeps the triangles facing outward).
    void add(const Surface& geometry, const glm::mat4& transform, const MaterialRef& material);
    void add(const Surface& geometry, const MaterialRef& material) {
        add(geometry, glm::mat4(1.0f), material);
    }

    std::size_t surface_count() const { return _mesh.surfaces.size(); }

    // The merged mesh; the builder is empty again afterwards.
    Mesh take();

  private:
    Mesh _mesh;
};

}  // namespace tob
