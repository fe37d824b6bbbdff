#pragma once

namespace tob {
class App;
class UiRoot;
}  // namespace tob

namespace game {

class Discovery;
class Game;
class HostFinder;
class Net;
class OptionsStore;
class Profile;
class Sfx;

// The program's services, built once by Program and handed down to the screens and the HUD: each
// takes what it uses from here, and nobody below reaches back up for more.
struct Services {
    Net& net;
    Game& game;
    Profile& profile;
    // Null for silence; the menu and the HUD, whose buttons click, need one.
    Sfx* sfx = nullptr;
    // Finds the hosts on the network and knows this device's addresses, which the host's pause
    // menu shows; without it there are none to show.
    const Discovery* discovery = nullptr;
    // What the join dialog scans with; without one it lists no hosts and joins by address only.
    HostFinder* finder = nullptr;
    // The options "설정" changes (the profile's, in the program); without them there is no "설정"
    // and the camera keeps its own.
    OptionsStore* options = nullptr;
    // The window whose touches and pad the HUD follows, and the interface root that scales them;
    // null where there is no window.
    tob::App* app = nullptr;
    const tob::UiRoot* ui = nullptr;
    // The command line asked for the touch controls on any device.
    bool touch_forced = false;
};

}  // namespace game
