#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace tob {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles (counter-clockwise when seen from outside) with one material.
struct Surface {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    MaterialRef material;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 size() const { return max - min; }
};

// CPU mesh data: building a level, a prop or an avatar needs no GPU. The renderer uploads a mesh
// lazily the first time it draws it and keys its GPU copy on the mesh's identity.
struct Mesh {
    std::vector<Surface> surfaces;
    Aabb bounds() const;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace tob
