#pragma once
#include <cstdint>

namespace game {

// The game's collision layers: the bits of a body's layer and of a query's mask, for every folder.
enum CollisionLayer : uint32_t {
    // A body that nothing runs into (a pawn's own body, a bot out of disguise).
    LAYER_NONE = 0,
    // Placed props, the ground slab, disguised bots and disguised remote pawns.
    LAYER_PROPS = 1,
    // Walls, fences and solid scenery: what blocks sight, paths and the camera arm.
    LAYER_LEVEL = 2,
};

// What a walking pawn collides with.
inline constexpr uint32_t WALKER_MASK = LAYER_PROPS | LAYER_LEVEL;

}  // namespace game
