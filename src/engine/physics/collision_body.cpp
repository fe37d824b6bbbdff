/*
 * Ties a node to a Bullet collision object and decides when that object is in the Bullet world.
 * Setters and tree events lead to _update_membership(), which adds or removes the object to match
 * the body's state. Shape and disabled changes wait in the pending fields until _apply_pending(),
 * called by the world's flush, on leaving the tree, or at once outside one. The world and the body
 * can be destroyed in either order, since each tells the other.
 */
#include "engine/physics/collision_body.h"

#include "engine/core/tree.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_world.h"

namespace tob {

// The object holds a plain pointer to the shape; declared after it, the object is destroyed first.
struct CollisionBody3D::Bullet {
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject object;
};

CollisionBody3D::CollisionBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer,
                                 uint32_t mask, Motion motion)
    : _world(&world), _bt(std::make_unique<Bullet>()), _shape(shape), _layer(layer), _mask(mask) {
    // Queries follow this pointer from a Bullet object back to its body.
    _bt->object.setUserPointer(this);
    _bt->object.setCollisionFlags(motion == Motion::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                              : btCollisionObject::CF_STATIC_OBJECT);
    _rebuild_shape();
    _world->_register(this);
}

CollisionBody3D::~CollisionBody3D() {
    _remove_from_bullet();
    if (_world) _world->_unregister(this);
}

const btCollisionObject* CollisionBody3D::bullet_object() const {
    return &_bt->object;
}

void CollisionBody3D::set_collision_layer(uint32_t layer) {
    if (layer == _layer) return;
    _layer = layer;
    // Bullet caches the filter in the broadphase proxy: only a fresh add picks up the new bits.
    _remove_from_bullet();
    _update_membership();
}

void CollisionBody3D::set_collision_mask(uint32_t mask) {
    if (mask == _mask) return;
    _mask = mask;
    _remove_from_bullet();
    _update_membership();
}

void CollisionBody3D::set_shape(const CollisionShape& shape) {
    // A second call before the change is applied replaces the first.
    _pending_shape = shape;
    if (_world && _entered)
        _world->_schedule(this, *tree());
    else
        _apply_pending();
}

void CollisionBody3D::set_shape_disabled(bool disabled) {
    _pending_disabled = disabled;
    if (_world && _entered)
        _world->_schedule(this, *tree());
    else
        _apply_pending();
}

void CollisionBody3D::_apply_pending() {
    if (_pending_shape) {
        const bool changed = *_pending_shape != _shape;
        _shape = *_pending_shape;
        _pending_shape.reset();
        if (changed) {
            // The object must leave Bullet before its old shape is freed; _update_membership()
            // below adds it again with bounds taken from the new one.
            _remove_from_bullet();
            _rebuild_shape();
        }
    }
    if (_pending_disabled) {
        _disabled = *_pending_disabled;
        _pending_disabled.reset();
    }
    _update_membership();
}

void CollisionBody3D::_rebuild_shape() {
    _bt->shape = bullet::make_shape(_shape);
    _bt->object.setCollisionShape(_bt->shape.get());
}

void CollisionBody3D::_update_membership() {
    const bool wanted = _world && _entered && !_disabled;
    if (wanted && !_in_bullet)
        _add_to_bullet();
    else if (!wanted && _in_bullet)
        _remove_from_bullet();
}

void CollisionBody3D::_add_to_bullet() {
    // Bullet computes the object's bounds when it is added, so the transform has to be set first.
    _bt->object.setWorldTransform(bullet::shape_transform(_shape, global_transform()));
    _world->bullet().addCollisionObject(&_bt->object, static_cast<int>(_layer), static_cast<int>(_mask));
    _in_bullet = true;
}

void CollisionBody3D::_remove_from_bullet() {
    if (!_in_bullet) return;
    _world->bullet().removeCollisionObject(&_bt->object);
    _in_bullet = false;
}

void CollisionBody3D::_world_gone() {
    // Runs from the world's destructor while its Bullet world still exists, so the object can be
    // removed before the pointer is cleared.
    _remove_from_bullet();
    _world = nullptr;
}

void CollisionBody3D::sync_transform() {
    // Nothing is lost by skipping this: _add_to_bullet() reads the node's transform afresh.
    if (!_in_bullet) return;
    _bt->object.setWorldTransform(bullet::shape_transform(_shape, global_transform()));
    // Without new bounds the broadphase would still look for the body at its old place.
    _world->bullet().updateSingleAabb(&_bt->object);
}

void CollisionBody3D::enter_tree() {
    _entered = true;
    _update_membership();
}

void CollisionBody3D::exit_tree() {
    // Outside a tree there is no frame end to wait for: what was asked for holds from now on.
    _entered = false;
    if (_world) _world->_unschedule(this);
    _remove_from_bullet();
    // With _entered already false, this stores the pending values without adding the body again.
    if (_pending_shape || _pending_disabled) _apply_pending();
}

StaticBody3D::StaticBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer, uint32_t mask)
    : CollisionBody3D(world, shape, layer, mask, Motion::Static) {}

KinematicBody3D::KinematicBody3D(CollisionWorld& world, const CollisionShape& shape, uint32_t layer,
                                 uint32_t mask)
    : CollisionBody3D(world, shape, layer, mask, Motion::Kinematic) {}

void KinematicBody3D::place(const glm::vec3& global_position, float yaw) {
    // Replaces the whole local rotation, so any pitch or roll is dropped.
    rotation = glm::vec3(0.0f, yaw, 0.0f);
    set_global_position(global_position);
    sync_transform();
}

}  // namespace tob
