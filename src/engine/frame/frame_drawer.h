#pragma once
#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace tob {

class App;
class UiRoot;

// Draws the app's tree each frame: its 3D world at the app's render scale, then the interface's
// layers above it. Attaching takes over the app's draw hook for as long as the drawer lives.
class FrameDrawer {
  public:
    // Null without a usable GL context: the app then runs on and draws nothing.
    static std::unique_ptr<FrameDrawer> attach(App& app, UiRoot& ui);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    Renderer& renderer() { return *_renderer; }

  private:
    FrameDrawer(App& app, UiRoot& ui, std::unique_ptr<Renderer> r);
    void _draw();

    App& _app;
    UiRoot& _ui;
    std::unique_ptr<Renderer> _renderer;
    Canvas _canvas;
};

}  // namespace tob
