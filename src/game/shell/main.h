#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/platform/app.h"
#include "game/screen.h"
#include "game/shell/command_line.h"

namespace game {

class Net;

// The root of the running game: the one node under which the current screen lives. When it
// enters the tree it reads the command line, tunes the 3D render scale, subscribes to the
// connection events of Net and shows the menu, or hands over to the automated test mode.
class Main : public tob::Node, public ScreenHolder {
  public:
    // How the screens are made. The app fills these with the menu and the world, which take the
    // services they need (Net, Game, Sfx) by reference; without one, that screen is not shown.
    struct Screens {
        std::function<std::unique_ptr<Screen>(Main&)> menu;
        std::function<std::unique_ptr<Screen>(Main&)> world;
        // Runs instead of the menu when the command line has --auto.
        std::function<void(Main&)> auto_mode;
    };

    Main(tob::App& app, Net& net, Screens screens);

    // The screen now shown; null before the first swap (or once it freed itself).
    Screen* current() const;
    // The command-line options, read once on start.
    const Args& args() const { return _args; }

    void go_menu(const std::string& msg) override;
    void go_world() override;

    tob::App& app() const override { return _app; }
    // The 3D render scale the device gets at the picture quality "보통", decided once on start.
    float tuned_render_scale() const { return _tuned_scale; }
    Net& net() const { return _net; }

    void ready() override;

  private:
    void _read_args();
    void _tune_resolution();
    void _subscribe();
    Screen* _swap(std::unique_ptr<Screen> screen);

    tob::App& _app;
    Net& _net;
    Screens _screens;
    Args _args;
    Screen* _current = nullptr;
    float _tuned_scale = 1.0f;
    tob::LifetimeRef _current_alive;
};

}  // namespace game
