#pragma once
#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/frame/frame_stats.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"

namespace game {

// The frame-rate display: frames per second and the slowest frame of the last second in the
// lower-left corner, above every screen. It measures all the time and is drawn only when shown.
class FpsDisplay : public tob::Node {
  public:
    static constexpr int LAYER = 100;

    // Frames are timed by `clock` when there is one: the tree's steps stop at a quarter second, and
    // a longer stall must show as long as it was. Without one the tree's steps are timed.
    explicit FpsDisplay(const tob::Clock* clock = nullptr);

    void set_shown(bool on);
    bool shown() const { return _layer->visible; }
    tob::Label* text() const { return _text; }

    void process(double dt) override;

    // "60 FPS · 가장 느린 프레임 17.1 ms".
    static std::string format(int fps, double slowest_ms);

  private:
    tob::UiLayer* _layer;
    tob::Label* _text;
    tob::FrameStats _stats;
    const tob::Clock* _clock;
    int64_t _last_usec = -1;
};

}  // namespace game
