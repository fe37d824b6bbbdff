#pragma once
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

    FpsDisplay();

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
};

}  // namespace game
