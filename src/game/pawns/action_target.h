#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/core/signal.h"

namespace game {

// What the local player's action would act on this frame: a placed prop, which a hider copies and a
// seeker may mistake for a player, or a hiding pawn, which a seeker tries to catch.
struct ActionTarget {
    enum class Kind { Prop, Pawn };
    Kind kind = Kind::Prop;
    int type = 0;         // the prop's type (props only)
    int id = 0;           // the pawn's peer id (pawns only)
    glm::vec3 pos{0.0f};  // on the ground
    float radius = 0.0f;
    int form = -1;  // the pawn's form (pawns only)
    // The prop's body in the level; a level rebuild may free it, which node_life then tells.
    tob::Node3D* node = nullptr;
    tob::LifetimeRef node_life;

    // The prop's body, or null once it has been freed (or for a pawn).
    tob::Node3D* live_node() const {
        auto alive = node_life.lock();
        return alive && *alive ? node : nullptr;
    }
};

}  // namespace game
