#pragma once
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace tob {
class Node3D;
}

namespace game {

class House;

// What the fade reads of the screen it runs on. Who calls whom: the world screen adds the fade and
// answers these questions; the fade calls nothing else of it.
class FadeScene {
  public:
    virtual ~FadeScene() = default;
    // Where the camera is this frame; none while there is no camera.
    virtual std::optional<glm::vec3> fade_eye() const = 0;
    // The local player's model, or null.
    virtual tob::Node3D* own_model() const = 0;
    // Calls `fn` with the model of every other pawn shown: the remote pawns and the host's bots.
    virtual void each_other_model(const std::function<void(tob::Node3D*)>& fn) const = 0;
    // The level whose props fade, or null before there is one.
    virtual House* fade_level() const = 0;
};

// Keeps the view out of the inside of a model: the player's own model fades as the camera closes
// in on it, and a prop or another pawn whose box holds or nearly holds the camera is drawn faded,
// as is one that stands between the camera and the player's upper body.
// Runs after the camera rig, so it sees where the camera is this frame.
class CameraFade : public tob::Node {
  public:
    // Distances from the camera to the own model's box: solid beyond CLEAR, gone within GONE.
    static constexpr float OWN_CLEAR = 3.0f, OWN_GONE = 1.5f;
    // Others: solid beyond this from their box, gone with the camera inside it.
    static constexpr float OTHER_CLEAR = 0.75f;
    // How much of a model between the camera and the player is left out, and where on the
    // player's model (fractions of its height) the camera must see through to.
    static constexpr float IN_THE_WAY = 0.8f;
    static constexpr float UPPER_BODY[] = {0.55f, 0.85f};

    explicit CameraFade(const FadeScene& scene) : _scene(scene) {}

    static float own_fade(float dist);
    static float other_fade(float dist);

    void process(double dt) override;

  private:
    const FadeScene& _scene;
};

}  // namespace game
