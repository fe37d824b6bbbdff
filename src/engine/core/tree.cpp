/*
 * Runs frames over a hierarchy of nodes that it owns through the root. Nodes queued for freeing
 * stay linked until the end of the frame, and the walks merely pass them by with their subtrees.
 * That lets callbacks queue nodes or add children while a walk is still on the stack.
 */
#include "engine/core/tree.h"

#include <algorithm>

namespace tob {

namespace {
// The root gets a tree pointer without an enter of its own.
class RootNode final : public Node {};
}  // namespace

Tree::Tree() : _root(std::make_unique<RootNode>()) {
    _root->name = "root";
    _root->_propagate_enter(this);
    _root->_propagate_ready();
}

Tree::~Tree() {
    // Destroying the root here, not with the members, lets node destructors run while the free
    // queue still exists.
    _flush_free();
    _root->_propagate_exit();
    _root.reset();
}

void Tree::step(double dt) {
    if (dt < 0) dt = 0;
    ++_frame;
    _time += dt;
    _accum += dt;
    const double tick = 1.0 / PHYSICS_HZ;
    int steps = 0;
    // The tolerance lets an accumulator that rounding left just short of 1/60 count as a full
    // tick; the tiny negative remainder is zeroed below.
    while (_accum >= tick - 1e-9 && steps < MAX_PHYSICS_STEPS) {
        _accum -= tick;
        ++steps;
        ++_physics_ticks;
        _in_physics = true;
        _walk_physics(_root.get(), tick);
        _in_physics = false;
        physics_tick_end.emit();
    }
    // A 0.5 s frame has 30 ticks due: 8 run and the other 22 are dropped. A remainder shorter than
    // a tick is kept.
    if (steps == MAX_PHYSICS_STEPS && _accum >= tick) _accum = 0.0;
    if (_accum < 0) _accum = 0.0;
    _walk_process(_root.get(), dt);
    frame_end.emit();
    _flush_free();
}

void Tree::_walk_process(Node* n, double dt) {
    if (n->_queued) return;
    if (n->processing) n->process(dt);
    // Children added during the walk are visited too; removal only happens at the frame's end.
    for (size_t i = 0; i < n->_children.size(); ++i) _walk_process(n->_children[i].get(), dt);
}

void Tree::_walk_physics(Node* n, double dt) {
    if (n->_queued) return;
    if (n->physics_processing) n->physics_process(dt);
    for (size_t i = 0; i < n->_children.size(); ++i) _walk_physics(n->_children[i].get(), dt);
}

void Tree::_queue(Node* n) {
    _free_queue.push_back(n);
}

void Tree::_unqueue_subtree(const Node* top) {
    // Climbs from each queued node towards the root, so `top` itself and everything below it leave
    // the queue.
    std::erase_if(_free_queue, [top](const Node* n) {
        for (; n; n = n->_parent)
            if (n == top) return true;
        return false;
    });
}

void Tree::_flush_free() {
    // Freeing a node may queue others, so each batch is moved out first and the loop runs until no
    // new ones appear.
    while (!_free_queue.empty()) {
        auto queue = std::move(_free_queue);
        _free_queue.clear();
        // A node whose ancestor is queued too goes with that ancestor.
        for (Node* n : queue) {
            bool ancestor_queued = false;
            for (Node* p = n->_parent; p; p = p->_parent)
                if (std::find(queue.begin(), queue.end(), p) != queue.end()) ancestor_queued = true;
            if (ancestor_queued) continue;
            if (Node* p = n->_parent) {
                auto owned = p->remove_child(n);
                owned.reset();
            }
        }
    }
}

}  // namespace tob
