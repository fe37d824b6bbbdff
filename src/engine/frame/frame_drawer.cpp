/*
 * Hooks a renderer into the app's draw callback and feeds it the scene tree with the interface on
 * top. The app and the interface are held by reference, so both must outlive the drawer, whose
 * destructor clears the hook.
 */
#include "engine/frame/frame_drawer.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/ui/ui_root.h"

namespace tob {

std::unique_ptr<FrameDrawer> FrameDrawer::attach(App& app, UiRoot& ui) {
    if (!app.has_gl()) return nullptr;
    std::string why;
    auto r = Renderer::create(&why);
    if (!r) {
        warn("nothing will be drawn: " + why);
        return nullptr;
    }
    std::unique_ptr<FrameDrawer> d(new FrameDrawer(app, ui, std::move(r)));
    // The raw pointer stays good when the unique_ptr is moved, since the object itself does not
    // move.
    app.draw = [raw = d.get()] { raw->_draw(); };
    return d;
}

FrameDrawer::FrameDrawer(App& app, UiRoot& ui, std::unique_ptr<Renderer> r)
    : _app(app), _ui(ui), _renderer(std::move(r)) {}

FrameDrawer::~FrameDrawer() {
    _app.draw = nullptr;
}

void FrameDrawer::_draw() {
    const glm::ivec2 size = _app.window_size();
    _ui.set_window_size(size);
    _ui.update();
    // The canvas is reused, so the last frame's contents must go first.
    _canvas.clear();
    _ui.draw(_canvas);
    FrameDesc f;
    f.world = _app.tree().root();
    f.size = size;
    f.render_scale = _app.render_scale;
    f.overlays = {&_canvas};
    f.canvas_scale = _ui.scale();
    _renderer->draw(f);
}

}  // namespace tob
