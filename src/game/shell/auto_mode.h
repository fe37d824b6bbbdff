#pragma once
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "game/ui/services.h"

namespace game {

class Game;
class HostControls;
class HostFinder;
class Main;
class Menu;
class Net;
class Profile;
class World;

// The automated test mode: with --auto on the command line the program drives itself through a
// scripted run instead of waiting for a player, prints "[auto]" report lines, saves screenshots
// when --shots names a directory, and quits. Modes: "menu" (pictures of the menu), "maps" (every
// map from above), "host" (hosts with bots), "discover" (finds a host on the LAN and joins it);
// any other value joins the address given by --ip. A run whose hosting or joining failed (no host
// found, or a join still unanswered when the run ends, counts) ends with EXIT_FAILED, so that
// scripts can tell.
//
// It lives beside the screens under Main, which adds it on start.
class AutoMode : public tob::Node {
  public:
    static constexpr int DISCOVER_TRIES = 40;
    static constexpr double DISCOVER_WAIT = 0.25;
    static constexpr double MAP_WAIT = 0.8;
    static constexpr double MENU_WAIT = 1.5;
    static constexpr double BOTS_DIALOG_WAIT = 0.5;
    static constexpr double DEFAULT_STEP = 4.0;
    // Hints come at most once a second; a timed run lasts at most a day.
    static constexpr double MIN_HINT_EVERY = 1.0;
    static constexpr double MAX_RUN_TIME = 86400.0;
    static constexpr int EXIT_FAILED = 1;

    // `services.finder` is what the menu's join dialog scans with; null when this build has none,
    // and "discover" then finds nothing.
    AutoMode(Main& main, const Services& services);

    // Where report lines go, one call per line without its line break; standard output unless
    // replaced.
    std::function<void(const std::string&)> out;
    // Writes the next drawn frame to a PNG at path and then says whether it did; the app's
    // screenshot unless replaced.
    std::function<void(const std::string& path, std::function<void(bool)> done)> take_shot;

    // The report line for tag: phase, time left, the longest frame since the last line (ms), the
    // local player and every other pawn shown.
    std::string _status(const std::string& tag) const;

    void ready() override;
    void process(double dt) override;

  private:
    void _set_up();
    void _run_menu();
    void _run_maps();
    void _run_host();
    void _run_discover();
    void _run_join();
    void _show_map(int i);
    void _discover_try(int tries_left);
    void _timed_run();
    void _timed_step();

    void _wait(double t, std::function<void()> then);
    void _shot(const std::string& tag, std::function<void()> then);
    // The menu on screen, if it is, told not to save the run's name as the player's.
    Menu* _menu() const;
    World* _world() const;
    void _print(const std::string& line) const;
    void _quit();

    Main& _main;
    Net& _net;
    const Game& _game;
    HostControls& _host;
    Profile& _profile;
    HostFinder* _finder;
    std::string _shots;
    std::string _prefix;
    double _total = 20.0;
    double _step = DEFAULT_STEP;
    double _t = 0.0;
    double _longest_frame = 0.0;
    int _k = 0;
    bool _act = false;
    bool _botdbg = false;
    bool _failed = false;
    bool _joining = false;
    bool _joined = false;
};

}  // namespace game
