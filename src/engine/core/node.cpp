/*
 * Manages ownership and the life cycle of nodes. Adding a child to a node inside a tree runs the
 * enter hooks over its subtree and then the ready hooks; removing one runs the exit hooks before
 * ownership passes to the caller. queue_free marks the subtree dead at once but leaves the freeing
 * to the tree.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"

namespace tob {

// `_lifetime` is built from `_alive`, so `_alive` must stay declared before it.
Node::Node() : _alive(std::make_shared<bool>(true)), _lifetime(_alive) {}

Node::~Node() {
    *_alive = false;
    // Children go first, while this node is still whole.
    while (!_children.empty()) _children.pop_back();
}

// `child` must not be null: it is dereferenced unchecked.
Node* Node::add_child(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // Nodes already below the child enter before any of them becomes ready, so their ready() can
    // use tree().
    if (_tree) {
        raw->_propagate_enter(_tree);
        raw->_propagate_ready();
    }
    return raw;
}

void Node::move_child(Node* c, size_t index) {
    auto it = std::find_if(_children.begin(), _children.end(), [c](auto& p) { return p.get() == c; });
    if (it == _children.end()) return;
    auto owned = std::move(*it);
    _children.erase(it);
    // The index counts the siblings left after removal: moving A in [A, B, C] to 2 gives [B, C,
    // A]. Larger values mean the end.
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

std::unique_ptr<Node> Node::remove_child(Node* c) {
    auto it = std::find_if(_children.begin(), _children.end(), [c](auto& p) { return p.get() == c; });
    if (it == _children.end()) return nullptr;
    if (_tree) {
        // The caller owns it now: the tree must not free it at the frame's end.
        _tree->_unqueue_subtree(c);
        // Runs while the child is still attached, so exit_tree() can use both parent() and tree().
        c->_propagate_exit();
    }
    auto owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    return owned;
}

void Node::queue_free() {
    // Also true for descendants of a queued node, which go with it and need no entry of their own.
    if (_queued) return;
    _mark_dead();
    if (_tree)
        _tree->_queue(this);
    else if (!_parent) {
        // Not in any tree and owned by nobody we know of: nothing to defer to.
    }
}

void Node::_mark_dead() {
    _queued = true;
    *_alive = false;
    for (auto& c : _children) c->_mark_dead();
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->visible) return false;
    return true;
}

Timer* Node::create_timer(double seconds, std::function<void()> fn) {
    return add<Timer>(seconds, std::move(fn));
}

Tween* Node::create_tween() {
    return add<Tween>();
}

void Node::_propagate_enter(Tree* t) {
    _tree = t;
    enter_tree();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->_propagate_enter(t);
}

void Node::_propagate_ready() {
    // Indexed with the size read afresh, because a ready() hook may add siblings and reallocate
    // the vector.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->_propagate_ready();
    if (!_ready_done && !_queued) {
        // Set before the hook, so that a nested pass cannot run it twice; a node that later
        // rejoins a tree is not readied again.
        _ready_done = true;
        ready();
    }
}

void Node::_propagate_exit() {
    for (size_t i = _children.size(); i-- > 0;) _children[i]->_propagate_exit();
    exit_tree();
    // Cleared last, since exit_tree() may need the tree to disconnect from it.
    _tree = nullptr;
}

}  // namespace tob
