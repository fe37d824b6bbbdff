/*
 * Answers rays, sweeps and overlap tests against the bodies in a Bullet collision world, and
 * applies their delayed shape changes. Each query fills a callback whose filter is
 * layer_matches(), then copies Bullet's result into a Hit or Contact with the CollisionBody3D
 * behind it. Nothing is simulated here: bodies stand where they were last synced. For delayed
 * changes, _schedule() lists the body and listens to its tree's frame end, where flush() applies
 * them. The listener is dropped when the list runs empty.
 */
#include "engine/physics/collision_world.h"

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_body.h"

namespace tob {

using bullet::to_bt;
using bullet::to_glm;

namespace {

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, about
// 4.4 MiB written through at construction; queries hold a few at a time, and past its pool Bullet
// takes them from the heap.
btDefaultCollisionConstructionInfo small_pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Members are built from top to bottom and destroyed in reverse. The dispatcher points to the
// configuration and the world to all three others, so their order must stay.
struct CollisionWorld::Bullet {
    btDefaultCollisionConfiguration config{small_pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

namespace {

constexpr uint32_t ALL_LAYERS = 0xffffffffu;
// Shorter sweeps are answered with no hit.
constexpr float MIN_SWEEP = 1e-3f;

// Gives null for an object without a user pointer, such as the probe made in contacts().
CollisionBody3D* body_of(const btCollisionObject* o) {
    return o ? static_cast<CollisionBody3D*>(o->getUserPointer()) : nullptr;
}

// Bullet's own test also asks the body's mask to admit the query; scenery with an empty mask would
// then be invisible to rays. A query here only asks whether the body's layer is in its mask.
bool layer_matches(const btBroadphaseProxy* proxy, int mask, const CollisionBody3D* exclude) {
    // A body on layer 0b0100 passes a mask of 0b0110 because they share a bit; one on 0b1000 does
    // not. A mask of 0 meets nothing.
    if ((proxy->m_collisionFilterGroup & mask) == 0) return false;
    return !exclude || body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != exclude;
}

// Keeps the closest hit along the ray. The override replaces Bullet's two-way filter, and
// layer_matches() reads just the mask, so the group set here does not affect it.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, const CollisionBody3D* ex)
        : ClosestRayResultCallback(from, to), exclude(ex) {
        m_collisionFilterGroup = static_cast<int>(ALL_LAYERS);
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layer_matches(proxy, m_collisionFilterMask, exclude);
    }
    const CollisionBody3D* exclude;
};

// The sweep's counterpart of RayCallback, with the same filter.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t mask, const CollisionBody3D* ex)
        : ClosestConvexResultCallback(from, to), exclude(ex) {
        m_collisionFilterGroup = static_cast<int>(ALL_LAYERS);
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layer_matches(proxy, m_collisionFilterMask, exclude);
    }
    const CollisionBody3D* exclude;
};

// Collects each overlapping contact point instead of the closest one, so a body can appear in
// `found` several times.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const btCollisionObject* p, uint32_t mask, const CollisionBody3D* ex)
        : probe(p), exclude(ex) {
        m_collisionFilterGroup = static_cast<int>(ALL_LAYERS);
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layer_matches(proxy, m_collisionFilterMask, exclude);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet's distance is negative where shapes overlap: -0.03 is a depth of 0.03. Points
        // that merely touch or are still apart are left out.
        const float depth = -cp.getDistance();
        if (depth <= 0.0f) return 0;
        // The manifold's normal points from B toward A; the probe may be either of the two.
        const bool probe_is_a = a->getCollisionObject() == probe;
        CollisionWorld::Contact c;
        c.depth = depth;
        // Turned so that it points from the body toward the probe: moving the probe along it by
        // `depth` separates the two at this point, which CharacterBody3D relies on.
        c.normal = to_glm(probe_is_a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        // The point on the body's surface, not on the probe's.
        c.point = to_glm(probe_is_a ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
        c.body = body_of(probe_is_a ? b->getCollisionObject() : a->getCollisionObject());
        found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    const CollisionBody3D* exclude;
    std::vector<CollisionWorld::Contact> found;
};

// The common end of sweep_sphere() and sweep_shape(). The position it returns is where the
// surfaces meet, not where the shape's centre stops; callers get that from the fraction.
std::optional<CollisionWorld::Hit> sweep(const btCollisionWorld& world, const btConvexShape& shape,
                                         const btTransform& from, const btTransform& to, uint32_t mask,
                                         const CollisionBody3D* exclude) {
    SweepCallback cb(from.getOrigin(), to.getOrigin(), mask, exclude);
    world.convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    CollisionWorld::Hit h;
    h.position = to_glm(cb.m_hitPointWorld);
    h.normal = glm::normalize(to_glm(cb.m_hitNormalWorld));
    h.fraction = cb.m_closestHitFraction;
    h.body = body_of(cb.m_hitCollisionObject);
    return h;
}

}  // namespace

CollisionWorld::CollisionWorld()
    : _bt(std::make_unique<Bullet>()), _alive(std::make_shared<bool>(true)), _lifetime(_alive) {}

CollisionWorld::~CollisionWorld() {
    *_alive = false;
    // Once disconnected, the tree's frame end can no longer call flush() on a destroyed world.
    _stop_listening();
    // Each body takes its object out of Bullet while _bt still exists and forgets this world, so
    // its own destructor will not call back into it.
    for (CollisionBody3D* b : _bodies) b->_world_gone();
}

btCollisionWorld& CollisionWorld::bullet() {
    return _bt->world;
}
const btCollisionWorld& CollisionWorld::bullet() const {
    return _bt->world;
}

// Counts the objects now in Bullet; registered bodies that are disabled or outside a tree are not
// among them.
size_t CollisionWorld::body_count() const {
    return static_cast<size_t>(_bt->world.getNumCollisionObjects());
}

std::optional<CollisionWorld::Hit> CollisionWorld::ray(const glm::vec3& from, const glm::vec3& to,
                                                       uint32_t mask, const CollisionBody3D* exclude) const {
    // A ray without length has no direction to test.
    if (glm::length(to - from) <= 0.0f) return std::nullopt;
    RayCallback cb(to_bt(from), to_bt(to), mask, exclude);
    _bt->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return std::nullopt;
    Hit h;
    h.position = to_glm(cb.m_hitPointWorld);
    h.normal = glm::normalize(to_glm(cb.m_hitNormalWorld));
    // The share of the way from `from` to `to`: 0.25 on a ray of length 8 is a hit at distance 2.
    h.fraction = cb.m_closestHitFraction;
    h.body = body_of(cb.m_collisionObject);
    return h;
}

std::optional<CollisionWorld::Hit> CollisionWorld::sweep_sphere(const glm::vec3& from, const glm::vec3& to,
                                                                float radius, uint32_t mask,
                                                                const CollisionBody3D* exclude) const {
    if (glm::length(to - from) < MIN_SWEEP) return std::nullopt;
    // The radius is raised to 0.01, the same minimum make_shape() applies to other shapes.
    btSphereShape ball(std::max(radius, 0.01f));
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(to_bt(from));
    b.setOrigin(to_bt(to));
    return sweep(_bt->world, ball, a, b, mask, exclude);
}

std::optional<CollisionWorld::Hit> CollisionWorld::sweep_shape(const CollisionShape& shape,
                                                               const glm::vec3& from, const glm::vec3& to,
                                                               float yaw, uint32_t mask,
                                                               const CollisionBody3D* exclude) const {
    if (glm::length(to - from) < MIN_SWEEP) return std::nullopt;
    auto convex = bullet::make_shape(shape);
    // `from` and `to` are positions of the body's origin. Both ends get the same yaw and offset,
    // so the shape moves without turning and the fraction holds for the origin as well.
    return sweep(_bt->world, *convex, bullet::shape_transform(shape, from, yaw),
                 bullet::shape_transform(shape, to, yaw), mask, exclude);
}

std::vector<CollisionWorld::Contact> CollisionWorld::contacts(const CollisionShape& shape,
                                                              const glm::vec3& position, float yaw,
                                                              uint32_t mask,
                                                              const CollisionBody3D* exclude) const {
    auto convex = bullet::make_shape(shape);
    // The probe is a temporary object that is not added to the world, so other queries cannot hit
    // it. It keeps a plain pointer to `convex`, which must outlive the test.
    btCollisionObject probe;
    probe.setCollisionShape(convex.get());
    probe.setWorldTransform(bullet::shape_transform(shape, position, yaw));
    ContactCallback cb(&probe, mask, exclude);
    _bt->world.contactTest(&probe, cb);
    // Contacts come in the order Bullet reports them, not by depth; a caller that wants the
    // deepest has to search for it.
    return std::move(cb.found);
}

void CollisionWorld::flush() {
    // A body's change may free nothing but may add bodies to the list again: take the list first.
    auto pending = std::move(_pending);
    _pending.clear();
    for (CollisionBody3D* b : pending) b->_apply_pending();
    // A body scheduled while the changes were applied still needs the next frame end, so the
    // connection stays open for it.
    if (_pending.empty()) _stop_listening();
}

void CollisionWorld::_register(CollisionBody3D* body) {
    _bodies.push_back(body);
}

void CollisionWorld::_unregister(CollisionBody3D* body) {
    std::erase(_bodies, body);
    // A body destroyed with changes still waiting must leave the list too, or flush() would call a
    // dead pointer.
    _unschedule(body);
}

// Puts off a body's changes to the end of the frame of `tree`. One connection serves all waiting
// bodies, so the world listens to one tree at a time.
void CollisionWorld::_schedule(CollisionBody3D* body, Tree& tree) {
    if (_flush_tree && _flush_tree != &tree) {
        // Bodies of two trees in one world: settle the other tree's changes now rather than never.
        flush();
    }
    // A body is listed once however many changes it has, since _apply_pending() handles the shape
    // and the disabled state together.
    if (std::find(_pending.begin(), _pending.end(), body) == _pending.end()) _pending.push_back(body);
    // Also true after the flush above, which ends by dropping the old tree when nothing new was
    // scheduled.
    if (!_flush_tree) {
        _flush_tree = &tree;
        _flush_connection = tree.frame_end.connect(_lifetime, [this] { flush(); });
    }
}

void CollisionWorld::_unschedule(CollisionBody3D* body) {
    std::erase(_pending, body);
    // With nobody left to wait for, the world must let go of the tree, which may be destroyed
    // before the next change is scheduled.
    if (_pending.empty()) _stop_listening();
}

void CollisionWorld::_stop_listening() {
    // Pending bodies are inside _flush_tree, so the tree is still alive whenever we get here with
    // a connection open.
    if (_flush_tree) _flush_tree->frame_end.disconnect(_flush_connection);
    // Clearing this makes a repeated call do nothing and lets the next _schedule() connect again.
    _flush_tree = nullptr;
    _flush_connection = 0;
}

}  // namespace tob
