#include "game/shell/main.h"

#include "engine/platform/device.h"
#include "game/session/net.h"

namespace game {

Main::Main(tob::App& app, Net& net, Screens screens) : _app(app), _net(net), _screens(std::move(screens)) {
    name = "main";
}

void Main::ready() {
    _read_args();
    _tune_resolution();
    _subscribe();
    if (_args.contains("auto") && _screens.auto_mode)
        _screens.auto_mode(*this);
    else
        go_menu("");
}

void Main::_read_args() {
    _args = parse_args(_app.user_args());
}

void Main::_tune_resolution() {
    const glm::ivec2 size = _app.window_size();
    // A page on a touch screen runs on a phone or a tablet, whose large screens a CPU-bound
    // browser fills no better than a native phone does.
    const bool handheld = _app.is_mobile() || (tob::is_browser() && _app.has_touchscreen());
    _tuned_scale = render_scale_for(handheld, size.x, size.y);
    _app.render_scale = _tuned_scale;
}

void Main::_subscribe() {
    _net.joined_game.connect(lifetime(), [this] { go_world(); });
    _net.join_failed.connect(lifetime(), [this](std::string msg) { go_menu(msg); });
    _net.disconnected.connect(lifetime(), [this](std::string msg) { go_menu(msg); });
    _app.back_requested.connect(lifetime(), [this] {
        if (Screen* s = current()) s->on_back();
    });
}

Screen* Main::current() const {
    const auto alive = _current_alive.lock();
    return alive && *alive ? _current : nullptr;
}

Screen* Main::_swap(std::unique_ptr<Screen> screen) {
    if (!screen) return nullptr;
    // The old screen keeps running until the frame ends, so whatever called us can finish.
    if (Screen* old = current()) old->queue_free();
    screen->holder = this;
    _current = screen.get();
    _current_alive = _current->lifetime();
    add_child(std::move(screen));
    return _current;
}

void Main::go_menu(const std::string& msg) {
    if (!_screens.menu) return;
    // The menu's widgets exist only once it has been added.
    if (Screen* menu = _swap(_screens.menu(*this))) menu->set_message(msg);
}

void Main::go_world() {
    if (_screens.world) _swap(_screens.world(*this));
}

}  // namespace game
