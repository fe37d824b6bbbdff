/*
 * Keeps one line of text in the lower-left corner, hidden until set_shown(true), and rewrites it
 * when the frame statistics report a new result.
 */
#include "game/ui/fps_display.h"

#include <cstdio>

#include "game/ui/ui.h"

namespace game {

FpsDisplay::FpsDisplay(const tob::Clock* clock) : _clock(clock) {
    name = "fps";
    _layer = add<tob::UiLayer>(LAYER);
    _layer->root()->theme = ui::theme();
    _text = ui::put(_layer->root(), ui::label("", 16, {1.0f, 1.0f, 1.0f, 0.9f}, 4));
    _text->mouse_filter = tob::MouseFilter::Ignore;
    _text->set_anchors_preset(tob::Preset::BottomLeft, {8.0f, 6.0f});
    _text->grow_v = tob::Grow::Begin;
    _layer->visible = false;
}

void FpsDisplay::set_shown(bool on) {
    _layer->visible = on;
}

void FpsDisplay::process(double dt) {
    if (_clock) {
        const int64_t now = _clock->now_usec();
        // The first frame has no earlier reading and counts as 0; after that the difference in
        // microseconds becomes seconds, so 16,700 gives 0.0167.
        dt = _last_usec < 0 ? 0.0 : double(now - _last_usec) / 1e6;
        _last_usec = now;
    }
    if (_stats.add(dt)) _text->text = format(_stats.fps(), _stats.slowest_ms());
}

std::string FpsDisplay::format(int fps, double slowest_ms) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d FPS · 가장 느린 프레임 %.1f ms", fps, slowest_ms);
    return buf;
}

}  // namespace game
