#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace tob {

// The scene tree and its frame loop. One frame, step(dt):
//   1. fixed 60 Hz physics ticks that are due (accumulator; at most MAX_PHYSICS_STEPS per frame,
//      the rest of a long frame is dropped so that a stall never snowballs);
//   2. per-frame updates, parent before child, in child order;
//   3. `frame_end` listeners (deferred physics changes and the like);
//   4. freeing of the nodes queued for freeing.
class Tree {
  public:
    static constexpr double PHYSICS_HZ = 60.0;
    static constexpr int MAX_PHYSICS_STEPS = 8;

    Tree();
    ~Tree();

    Node* root() const { return _root.get(); }

    void step(double dt);

    // Frames and physics ticks run so far; the time inside the current physics tick is 1/60.
    uint64_t frame() const { return _frame; }
    uint64_t physics_tick() const { return _physics_ticks; }
    // Seconds of simulated time since the tree was made.
    double time() const { return _time; }
    // Leftover fraction of a physics step, for drawing between ticks.
    double physics_fraction() const { return _accum * PHYSICS_HZ; }
    bool in_physics() const { return _in_physics; }

    Signal<> frame_end;
    Signal<> physics_tick_end;

    // Set by quit(); the app loop reads it and ends the process with the code given.
    void quit(int exit_code = 0) {
        _quit = true;
        _exit_code = exit_code;
    }
    bool quit_requested() const { return _quit; }
    int exit_code() const { return _exit_code; }

  private:
    friend class Node;
    void _queue(Node* n);
    void _unqueue_subtree(const Node* top);
    void _walk_process(Node* n, double dt);
    void _walk_physics(Node* n, double dt);
    void _flush_free();

    std::unique_ptr<Node> _root;
    std::vector<Node*> _free_queue;
    double _accum = 0.0;
    double _time = 0.0;
    uint64_t _frame = 0;
    uint64_t _physics_ticks = 0;
    bool _in_physics = false;
    bool _quit = false;
    int _exit_code = 0;
};

}  // namespace tob
