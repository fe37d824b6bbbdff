#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"

namespace tob {
class Camera3D;
class CollisionWorld;
}  // namespace tob

namespace game {

class PawnVisual;

// Decides, after every pawn has set up its name for the frame, which names the camera may show:
// none whose pawn the level hides from the camera, or that the level stands in front of, and the
// far ones fading out.
class NameSight : public tob::Node {
  public:
    // Names are solid out to FULL_TO units from the camera and gone from GONE_AT.
    static constexpr float FULL_TO = 40.0f, GONE_AT = 55.0f;
    // Where along the pawn, from its feet up to its name, the camera looks for it.
    static constexpr float BODY_POINTS[] = {0.2f, 0.5f, 0.8f};

    // `labelled`: the pawns whose names are drawn, and `viewer_role`: the local player's role,
    // both asked for every frame.
    NameSight(const tob::CollisionWorld& world, std::function<std::vector<PawnVisual*>()> labelled,
              std::function<int()> viewer_role)
        : _world(world), _labelled(std::move(labelled)), _viewer_role(std::move(viewer_role)) {}

    const tob::Camera3D* camera = nullptr;

    static float distance_alpha(float dist);
    // Whether the camera at `eye` sees the name of the pawn whose feet are at `feet` and whose
    // name floats at `name`.
    bool sees(const glm::vec3& eye, const glm::vec3& feet, const glm::vec3& name) const;

    void enter_tree() override;

  private:
    void _apply() const;

    const tob::CollisionWorld& _world;
    std::function<std::vector<PawnVisual*>()> _labelled;
    std::function<int()> _viewer_role;
};

}  // namespace game
