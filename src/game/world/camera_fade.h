#pragma once
#include "engine/core/node.h"

namespace tob {
class Node3D;
}

namespace game {

class World;

// Keeps the view out of the inside of a model: the player's own model fades as the camera closes
// in on it, and a prop or another pawn whose box holds or nearly holds the camera is drawn faded.
// Runs after the camera rig, so it sees where the camera is this frame.
class CameraFade : public tob::Node {
  public:
    // Distances from the camera to the own model's box: solid beyond CLEAR, gone within GONE.
    static constexpr float OWN_CLEAR = 3.0f, OWN_GONE = 1.5f;
    // Others: solid beyond this from their box, gone with the camera inside it.
    static constexpr float OTHER_CLEAR = 0.75f;

    explicit CameraFade(World& world) : _world(world) {}

    static float own_fade(float dist);
    static float other_fade(float dist);

    void process(double dt) override;

  private:
    World& _world;
};

}  // namespace game
