#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/signal.h"
#include "engine/physics/collision_shape.h"

class btCollisionWorld;

namespace tob {

class CollisionBody3D;
class Tree;

// A world of collision bodies over Bullet's collision world, without dynamics: bodies are placed by
// their owners and the world answers queries. The owner of a world keeps it alive at least as long
// as the bodies in it would be queried; a world that goes first detaches its bodies.
//
// Queries meet a body when its layer shares a bit with the query's mask; the body's own mask plays
// no part (static scenery detects nothing itself, yet rays must hit it).
class CollisionWorld {
  public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    struct Hit {
        glm::vec3 position{0.0f};  // where the ray or the swept shape touched
        glm::vec3 normal{0.0f};    // the hit surface's normal, facing the query
        float fraction = 0.0f;     // how far along from -> to, 0 to 1
        CollisionBody3D* body = nullptr;
    };

    struct Contact {
        glm::vec3 point{0.0f};   // on the other body's surface
        glm::vec3 normal{0.0f};  // the direction that moves the probe out of the other body
        float depth = 0.0f;      // how far the probe is inside, > 0
        CollisionBody3D* body = nullptr;
    };

    // The nearest body on a layer of `mask` crossed by the segment. A ray that starts inside a
    // shape may not report that shape.
    std::optional<Hit> ray(const glm::vec3& from, const glm::vec3& to, uint32_t mask,
                           const CollisionBody3D* exclude = nullptr) const;
    // The first body on a layer of `mask` that a sphere moving from -> to would touch.
    std::optional<Hit> sweep_sphere(const glm::vec3& from, const glm::vec3& to, float radius, uint32_t mask,
                                    const CollisionBody3D* exclude = nullptr) const;
    // The same for any shape, whose body origin moves from -> to turned by yaw (radians about up).
    // A motion shorter than a thousandth of a unit hits nothing: use contacts for overlap.
    std::optional<Hit> sweep_shape(const CollisionShape& shape, const glm::vec3& from, const glm::vec3& to,
                                   float yaw, uint32_t mask, const CollisionBody3D* exclude = nullptr) const;
    // Every penetration of a shape with its body origin at `position`, turned by yaw, into bodies on a
    // layer of `mask`: what a mover needs to push itself out.
    std::vector<Contact> contacts(const CollisionShape& shape, const glm::vec3& position, float yaw,
                                  uint32_t mask, const CollisionBody3D* exclude = nullptr) const;

    // Applies every pending shape change now. Runs by itself at the end of each frame in which a
    // body in a tree asked for one.
    void flush();
    bool has_pending() const { return !_pending.empty(); }

    // Bodies that queries can hit now.
    size_t body_count() const;

    // For movers built on Bullet's own sweeps and contact tests.
    btCollisionWorld& bullet();
    const btCollisionWorld& bullet() const;

  private:
    friend class CollisionBody3D;
    struct Bullet;

    void _register(CollisionBody3D* body);
    void _unregister(CollisionBody3D* body);
    void _schedule(CollisionBody3D* body, Tree& tree);
    void _unschedule(CollisionBody3D* body);
    void _stop_listening();

    std::unique_ptr<Bullet> _bt;
    std::vector<CollisionBody3D*> _bodies;   // every body made with this world
    std::vector<CollisionBody3D*> _pending;  // bodies with shape changes waiting for the frame end
    Tree* _flush_tree = nullptr;
    uint64_t _flush_connection = 0;
    std::shared_ptr<bool> _alive;
    Lifetime _lifetime;
};

}  // namespace tob
