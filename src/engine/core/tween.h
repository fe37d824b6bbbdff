#pragma once
#include <functional>
#include <vector>

#include "engine/core/node.h"

namespace tob {

// A sequence of steps run one after another on frame time: linear changes of a value, waits and
// calls. It frees itself when done or stopped, and dies with the node that made it.
class Tween : public Node {
  public:
    // Linear change of a float reached through `apply`, from `from` to `to` over `seconds`.
    Tween* tween(std::function<void(float)> apply, float from, float to, double seconds);
    // Linear change of *target from its value at the step's start to `to`.
    template <typename T>
    Tween* tween_value(T* target, T to, double seconds) {
        auto from = std::make_shared<T>();
        _steps.push_back(
            {seconds, [target, from]() { *from = *target; },
             [target, from, to](double t) { *target = *from + (to - *from) * static_cast<float>(t); }});
        return this;
    }
    Tween* wait(double seconds);
    Tween* call(std::function<void()> fn);
    void stop() {
        _steps.clear();
        queue_free();
    }
    bool running() const { return !is_queued_for_deletion(); }

    void process(double dt) override;

  private:
    struct Step {
        double duration;
        std::function<void()> start;
        std::function<void(double)> apply;  // t in [0, 1]
    };
    std::vector<Step> _steps;
    size_t _index = 0;
    double _t = 0.0;
    bool _started = false;
};

}  // namespace tob
