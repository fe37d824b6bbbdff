#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace tob {

class Tree;
class Timer;
class Tween;

// A node of the scene tree. A parent owns its children; freeing is deferred to the end of the
// frame, and a node queued for freeing receives no further updates or signal deliveries.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;

    // Adds a child and takes ownership; returns the raw pointer for convenience.
    Node* add_child(std::unique_ptr<Node> child);
    template <typename T, typename... A>
    T* add(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        add_child(std::move(p));
        return raw;
    }
    // Moves a child to the given index among its siblings (0 = first).
    void move_child(Node* child, size_t index);
    // Detaches a child without freeing it; the caller takes ownership.
    std::unique_ptr<Node> remove_child(Node* child);

    void queue_free();
    bool is_queued_for_deletion() const { return _queued; }

    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    size_t child_count() const { return _children.size(); }
    Node* child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }

    Tree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }

    // Invisible nodes and their subtrees are not drawn; updates still run.
    bool visible = true;
    bool is_visible_in_tree() const;

    // Whether per-frame and physics updates run for this node (its children decide for themselves).
    bool processing = true;
    bool physics_processing = true;

    // Handed to Signal::connect so that a connection ends with this node.
    const Lifetime& lifetime() const { return _lifetime; }

    // A one-shot timer that calls `fn` after `seconds` of frame time, freed with this node.
    Timer* create_timer(double seconds, std::function<void()> fn);
    // A sequence of animation steps, freed with this node.
    Tween* create_tween();

    // Hooks. enter_tree runs parent-first when the node joins a tree; ready runs once,
    // children-first, after the first enter; exit_tree runs children-first when it leaves.
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    virtual void process(double /*dt*/) {}
    virtual void physics_process(double /*dt*/) {}

  private:
    friend class Tree;
    void _propagate_enter(Tree* t);
    void _propagate_ready();
    void _propagate_exit();
    void _mark_dead();

    Node* _parent = nullptr;
    Tree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::shared_ptr<bool> _alive;
    Lifetime _lifetime;
    bool _queued = false;
    bool _ready_done = false;
};

}  // namespace tob
