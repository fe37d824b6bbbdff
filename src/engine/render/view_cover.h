#pragma once
#include <glm/glm.hpp>

#include "engine/core/node.h"

namespace tob {

// A plain colour in place of its world's 3D view while the renderer gets the world ready to draw,
// so that nobody sees it half drawn nor waits through one long frame for it. While it covers, each
// frame does one piece of the work the world's first drawn frame would have done (Renderer::draw);
// once none is left the view fades in. The interface is drawn above it as ever.
class ViewCover : public Node {
  public:
    glm::vec3 color{0.0f};
    double fade_seconds = 0.3;
    // The view fades in after this long however far the renderer got: a world that never stops
    // changing, or no renderer at all, is still shown.
    double longest_cover_seconds = 2.0;

    // Covers the view again, until the renderer has it ready.
    void cover();
    // 1 while covering, falling to 0 as the view fades in.
    float opacity() const { return _opacity; }
    // Whether the renderer has the world ready to draw (not the node's ready(), which the tree calls).
    bool world_ready() const { return _world_ready; }
    // Said by the renderer when the next frame of the world has no first-time work left.
    void set_world_ready() { _world_ready = true; }

    void process(double dt) override;

  private:
    float _opacity = 0.0f;
    bool _world_ready = true;
    double _covered_for = 0.0;
};

}  // namespace tob
