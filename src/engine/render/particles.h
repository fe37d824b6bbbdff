#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/render/mesh.h"

namespace tob {

// A one-shot burst of particles simulated on the CPU in world space. Each particle is the mesh at
// its own position; the renderer draws them all as instances of it.
class ParticleBurst3D : public Node3D {
  public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;  // negative until it is emitted
    };

    MeshRef mesh;
    int amount = 8;
    double lifetime = 1.0;
    // 0 spreads the emissions over the whole lifetime, 1 emits every particle at once.
    float explosiveness = 0.0f;
    glm::vec3 direction{0, 1, 0};
    float spread_deg = 45.0f;
    float initial_velocity_min = 1.0f;
    float initial_velocity_max = 1.0f;
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    bool cast_shadow = false;

    // Starts the burst from this node's current global position.
    void restart();
    bool emitting() const { return _running; }

    void process(double dt) override;
    // Positions of the particles now alive.
    std::vector<glm::vec3> live_positions() const;
    const std::vector<Particle>& particles() const { return _particles; }

  private:
    std::vector<Particle> _particles;
    double _time = 0.0;
    bool _running = false;
};

}  // namespace tob
