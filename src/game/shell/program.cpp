#include "game/shell/program.h"

#include <optional>

#include "engine/net/enet_transport.h"
#include "engine/platform/user_dir.h"
#include "engine/frame/frame_drawer.h"
#include "game/identity.h"
#include "game/session/game.h"
#include "game/ui/hud.h"
#include "game/shell/auto_mode.h"
#include "game/shell/command_line.h"
#include "game/ui/menu.h"
#include "game/session/net.h"
#include "game/shell/net_host_finder.h"
#include "game/world/world.h"

namespace game {

Program::Program(std::vector<std::string> user_args, std::unique_ptr<tob::DatagramNetwork> datagrams)
    : _transports(std::make_unique<tob::EnetNetwork>()),
      _datagrams(std::move(datagrams)),
      _app(_tree, std::move(user_args), &_clock),
      _ui(_tree) {
    use_game_font();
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
    _drawer = tob::FrameDrawer::attach(_app, _ui);

    // The services are the root's first children, so they are updated before any screen.
    _net = _tree.root()->add<Net>(*_transports, _clock, tob::user_data_dir(DATA_FOLDER));
    _net->datagrams = _datagrams.get();
    _finder = std::make_unique<NetHostFinder>(*_net);
    _game = _tree.root()->add<Game>(*_net);
    Main::Screens screens;
    screens.menu = [this](Main&) { return std::make_unique<Menu>(*_net, *_game, _sfx, _finder.get()); };
    screens.world = [this](Main&) {
        return std::make_unique<World>(*_net, *_game, &_sfx,
                                       [this](World& w) {
                                           return Hud::make(*_net, *_game, _sfx, w, _app, _ui,
                                                            forces_touch_ui(_app.user_args()));
                                       });
    };
    screens.auto_mode = [this](Main& m) { m.add<AutoMode>(m, *_net, *_game, _finder.get()); };
    _main = _tree.root()->add<Main>(_app, *_net, std::move(screens));
}

Program::~Program() {
    // The screens and services go while the window and the renderer they may use still exist; a
    // zero-length frame frees them the usual way, with whatever they had queued for freeing.
    for (const auto& child : _tree.root()->children()) child->queue_free();
    _tree.step(0.0);
    _drawer.reset();
}

}  // namespace game
