#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// Building blocks of the avatar's figure, shared by its body and hat builders.
namespace game::avatar_parts {

// A mesh of one surface whose colour comes from the part's material override.
tob::MeshRef mesh_of(tob::Surface s);
// An empty joint the parts below it turn with.
tob::Node3D* add_pivot(tob::Node3D* parent, glm::vec3 pos);
// A solid centred at pos, turned by the Euler angles rot (radians) about its own centre.
tob::Node3D* add_part(tob::Node3D* parent, tob::MeshRef mesh, tob::MaterialRef mat, glm::vec3 pos,
                      glm::vec3 rot = glm::vec3(0.0f));
// The face square on the front (-z) of the head, its picture upright and unmirrored seen from there.
tob::Node3D* add_face(tob::Node3D* head, tob::MaterialRef mat);
// The pieces of one hat kind on the head pivot; an unknown kind adds nothing.
void add_hat(tob::Node3D* head, std::string_view kind, glm::vec3 color);

}  // namespace game::avatar_parts
