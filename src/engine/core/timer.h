#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/node.h"

namespace tob {

// A one-shot timer on frame time. It fires once and frees itself; it dies with its parent.
class Timer : public Node {
  public:
    Timer(double seconds, std::function<void()> fn) : _left(seconds), _fn(std::move(fn)) {}
    void enter_tree() override;
    void process(double dt) override;
    double time_left() const { return _left; }
    void stop() { queue_free(); }

  private:
    double _left;
    std::function<void()> _fn;
    uint64_t _start_frame = 0;
};

}  // namespace tob
