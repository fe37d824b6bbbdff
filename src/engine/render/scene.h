#pragma once
#include <optional>

#include "engine/core/node3d.h"
#include "engine/render/mesh.h"

namespace tob {

// Draws a mesh at this node's transform. Instances sharing a mesh and material are drawn together.
class MeshInstance3D : public Node3D {
  public:
    MeshInstance3D() = default;
    explicit MeshInstance3D(MeshRef m) : mesh(std::move(m)) {}
    MeshRef mesh;
    // Replaces the material of every surface when set.
    MaterialRef material_override;
    bool cast_shadow = true;
};

// The world-space box around every visible mesh at and under `root`; none when it shows none.
std::optional<Aabb> drawn_bounds(const Node3D& root);

enum class Projection { Perspective, Orthographic };

// The camera that a world is seen through: the one made current last within its world.
class Camera3D : public Node3D {
  public:
    Projection projection = Projection::Perspective;
    float fov_deg = 70.0f;      // vertical
    float ortho_size = 100.0f;  // vertical extent in units
    float near_plane = 0.1f;
    float far_plane = 600.0f;
    bool current = false;
    // The renderer takes the current camera with the highest serial within a world.
    uint64_t current_serial = 0;
    void make_current();
};

}  // namespace tob
