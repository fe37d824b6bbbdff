#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/http_site.h"
#include "engine/net/transport.h"
#include "engine/net/udp_socket.h"
#include "engine/platform/app.h"
#include "engine/ui/ui_root.h"
#include "game/profile/profile.h"
#include "game/shell/main.h"
#include "game/sound/sfx.h"
#include "game/ui/services.h"

namespace tob {
class FrameDrawer;
}

namespace game {

class FpsDisplay;
class Discovery;
class Game;
class Net;
class NetHostFinder;

// The whole running game, built in start-up order: the clock, the web page and the transports, the profile, Sfx (whose
// device and sounds are made on a thread beside the rest of the start), the tree and the window, the
// interface and the renderer, then Net and Game and the services bundle that hands them down, and
// last the screen holder.
// Members are destroyed in the reverse order, so every screen goes before the services it uses.
class Program {
  public:
    // `datagrams` carries host discovery: the real sockets in the game; in tests none (discovery stays
    // off) or an in-memory network, so that no test ever scans the machine's real networks. There is
    // no default, so that every caller decides.
    Program(std::vector<std::string> user_args, std::unique_ptr<tob::DatagramNetwork> datagrams);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs until something quits; the process exit code.
    int run() { return _app.run(); }

    tob::App& app() { return _app; }
    tob::Tree& tree() { return _tree; }
    Net& net() { return *_net; }
    Discovery& discovery() { return *_discovery; }
    Game& game() { return *_game; }
    Sfx& sfx() { return _sfx; }
    Main& main() { return *_main; }
    FpsDisplay& fps() { return *_fps; }
    Profile& profile() { return _profile; }
    OptionsStore& options() { return _profile.options(); }
    tob::UiRoot& ui() { return _ui; }

  private:
    // Makes the sound, the window and the picture follow the options.
    void _apply(const Options& o);
    // The menu's first frame goes out without its character preview, whose first draw builds the
    // 3D shaders; the preview is drawn from the second frame on.
    void _show_menu_before_its_preview();

    tob::SystemClock _clock;
    // What a host serves to browsers beside the game's port.
    tob::HttpSite _web_page;
    std::unique_ptr<tob::TransportFactory> _transports;
    std::unique_ptr<tob::DatagramNetwork> _datagrams;
    Profile _profile;
    Sfx _sfx;
    tob::Tree _tree;
    tob::App _app;
    tob::UiRoot _ui;
    std::unique_ptr<tob::FrameDrawer> _drawer;
    std::unique_ptr<NetHostFinder> _finder;
    Net* _net = nullptr;
    Discovery* _discovery = nullptr;
    Game* _game = nullptr;
    std::optional<Services> _services;
    Main* _main = nullptr;
    FpsDisplay* _fps = nullptr;
};

}  // namespace game
