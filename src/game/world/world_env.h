#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/node3d.h"
#include "engine/core/rate_limit.h"
#include "engine/render/environment.h"
#include "engine/render/particles.h"
#include "engine/render/scene.h"
#include "game/level/maps.h"

namespace game {

// The looks of a map: background, sky colours, ambient light and sun.
struct SkyPreset {
    std::string_view name;
    bool flat_background;
    glm::vec3 background;
    glm::vec3 top;
    glm::vec3 horizon;  // of the sky and of the ground alike
    glm::vec3 ambient;
    float ambient_energy;
    glm::vec3 sun_color;
    float sun_energy;
    glm::vec3 sun_angles_deg;  // pitch, yaw, roll
    bool space_extras;
};

// The world screen's lighting, sky and particle bursts. It lives under the world screen, which
// calls these at start and when it loads a map, and gives it the node that holds the bursts.
class WorldEnv : public tob::Node {
  public:
    static constexpr uint64_t SPACE_SEED = 77;
    static constexpr int STAR_COUNT = 500;

    // The preset named so, or "day" for a missing or unknown name.
    static const SkyPreset& preset(std::string_view name);

    // Bursts go here; this node itself until the world screen sets its `fx`.
    tob::Node* fx = nullptr;

    void setup();
    void apply_sky(std::string_view name);

    // Each makes a burst, or nothing (null) past the ceiling of BURSTS_PER_SECOND.
    tob::ParticleBurst3D* poof(glm::vec3 position, glm::vec3 colour);
    tob::ParticleBurst3D* sparkle(glm::vec3 position);
    // A few music notes rising from a whistle.
    tob::ParticleBurst3D* notes(glm::vec3 position);
    void confetti(glm::vec3 position);

    tob::WorldEnvironment* environment() const { return _env; }
    tob::DirectionalLight3D* sun() const { return _sun; }
    // The starfield, planet and land patches while the space preset is on; null otherwise.
    tob::Node3D* space_extras() const { return _space; }
    const std::string& sky_name() const { return _sky_name; }

    // Far more than any round makes; a peer's flood of catches or hints makes no more.
    static constexpr double BURSTS_PER_SECOND = 40.0;

  private:
    tob::ParticleBurst3D* _particles(glm::vec3 position, int amount, glm::vec3 colour, float speed,
                                     float gravity, double lifetime, float size);
    tob::ParticleBurst3D* _particles(glm::vec3 position, int amount, tob::MeshRef mesh, float speed,
                                     float gravity, double lifetime, float spread_deg = 180.0f);
    void _build_space();

    tob::WorldEnvironment* _env = nullptr;
    tob::DirectionalLight3D* _sun = nullptr;
    tob::Node3D* _space = nullptr;
    std::string _sky_name;
    tob::RateLimit _bursts{BURSTS_PER_SECOND};
};

// The debug view of a whole map: an orthographic camera 150 units straight above the centre of its
// bounds, looking down (north up), far enough to see the ground, wide enough for the whole map in
// a 16:9 window.
std::unique_ptr<tob::Camera3D> make_topdown_camera(const maps::Rect& bounds);

}  // namespace game
