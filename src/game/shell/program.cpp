#include "game/shell/program.h"

#include <cstdio>
#include <optional>

#include "engine/frame/frame_drawer.h"
#include "engine/platform/device.h"
#include "engine/platform/page_origin.h"
#include "engine/platform/user_dir.h"
#include "game/identity.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"
#include "game/shell/auto_mode.h"
#include "game/shell/command_line.h"
#include "game/shell/net_host_finder.h"
#include "game/shell/picture.h"
#include "game/shell/transports.h"
#include "game/shell/web_page.h"
#include "game/ui/fps_display.h"
#include "game/ui/hud.h"
#include "game/ui/menu.h"
#include "game/ui/menu_preview.h"
#include "game/world/world.h"

namespace game {

Program::Program(std::vector<std::string> user_args, std::unique_ptr<tob::DatagramNetwork> datagrams)
    : _transports(platform_transports(_clock, _web_page)),
      _datagrams(std::move(datagrams)),
      _profile(tob::user_data_dir(DATA_FOLDER)),
      _sfx(Sfx::Beside{[] {
          tob::AudioDevice device;
          if (!device.available()) std::fputs("tobbelin: 소리 장치가 없어서 소리 없이 실행해요.\n", stderr);
          return device;
      }}),
      _app(_tree, std::move(user_args), &_clock),
      _ui(_tree) {
    use_game_font(tob::user_data_dir(DATA_FOLDER) / FONT_CACHE);
    _app.open({std::string(GAME_TITLE)});
    _app.interface_input = [this](const tob::InputEvent& e) {
        _ui.set_window_size(_app.window_size());
        return _ui.input(e);
    };
    _ui.text_input_changed.connect([this](std::optional<tob::TextInputRequest> field) {
        if (field)
            _app.start_text_input({field->rect.pos, field->rect.size});
        else
            _app.stop_text_input();
    });
    // A pad's B in a menu or dialog goes back as Escape does.
    _ui.pad_back.connect([this] { _app.back_requested.emit(); });
    _drawer = tob::FrameDrawer::attach(_app, _ui);

    // The services are the root's first children, so they are updated before any screen.
    _net = _tree.root()->add<Net>(*_transports, _clock, _profile);
    _discovery = _tree.root()->add<Discovery>(*_net);
    _discovery->datagrams = _datagrams.get();
    _finder = std::make_unique<NetHostFinder>(*_discovery);
    _game = _tree.root()->add<Game>(*_net);
    _services.emplace(Services{.net = *_net,
                               .game = *_game,
                               .profile = _profile,
                               .sfx = &_sfx,
                               .discovery = _discovery,
                               .finder = _finder.get(),
                               .options = &_profile.options(),
                               .app = &_app,
                               .ui = &_ui,
                               .touch_forced = forces_touch_ui(_app.user_args())});
    // A page joins only the host that served it, on the port it was served from.
    const std::optional<tob::PageOrigin> origin = tob::page_origin();
    if (origin) _net->game_port = origin->port;
    Main::Screens screens;
    screens.menu = [this, home = origin ? origin->host : std::string()](Main&) {
        auto menu = std::make_unique<Menu>(*_services);
        // A page can neither send datagrams nor be reached by other devices.
        menu->lan_games = !tob::is_browser();
        menu->home_host = home;
        return menu;
    };
    screens.world = [this](Main&) {
        return std::make_unique<World>(*_services, [this] { return Hud::make(*_services); });
    };
    screens.auto_mode = [this](Main& m) { m.add<AutoMode>(m, *_services); };
    _main = _tree.root()->add<Main>(_app, *_net, std::move(screens));
    _fps = _tree.root()->add<FpsDisplay>(&_clock);
    _show_menu_before_its_preview();
    // Once the menu holds the font, so that naming its file costs no second look-up.
    std::error_code no_path;
    add_web_page(_web_page, std::filesystem::read_symlink("/proc/self/exe", no_path));

    _profile.options().changed.connect([this](const Options& o) { _apply(o); });
    _app.fullscreen_toggled.connect([this](bool on) {
        Options o = _profile.options().get();
        o.fullscreen = on;
        _profile.options().set(o);
    });
    _apply(_profile.options().get());
}

void Program::_show_menu_before_its_preview() {
    auto* menu = dynamic_cast<Menu*>(_main->current());
    if (!menu || !menu->preview_view()) return;
    tob::Node* view = menu->preview_view();
    view->visible = false;
    _app.after_first_frame([view, alive = tob::LifetimeRef(view->lifetime())] {
        if (const auto there = alive.lock(); there && *there) view->visible = true;
    });
}

void Program::_apply(const Options& o) {
    _sfx.set_volume(o.volume, o.mute);
    if (!_app.is_mobile()) _app.set_fullscreen(o.fullscreen);
    const Picture p = picture_for(o.quality, _main->tuned_render_scale());
    _app.render_scale = p.render_scale;
    if (_drawer) _drawer->renderer().shadow_resolution = p.shadow_resolution;
    _fps->set_shown(o.show_fps);
}

Program::~Program() {
    // The screens and services go while the window and the renderer they may use still exist; a
    // zero-length frame frees them the usual way, with whatever they had queued for freeing.
    for (const auto& child : _tree.root()->children()) child->queue_free();
    _tree.step(0.0);
    _drawer.reset();
}

}  // namespace game
