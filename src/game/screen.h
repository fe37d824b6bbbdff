#pragma once
#include <string>

#include "engine/core/node.h"

namespace tob {
class App;
}

namespace game {

// What a screen asks of the holder that shows it (Main): the app it runs in and the swap to the
// other screen. The holder calls the screen; the screen calls back only through this.
class ScreenHolder {
  public:
    virtual ~ScreenHolder() = default;
    virtual tob::App& app() const = 0;
    // Shows a new menu whose message line reads msg (empty: none).
    virtual void go_menu(const std::string& msg) = 0;
    // Shows a new world screen.
    virtual void go_world() = 0;
};

// One of the screens that Main shows, the menu or the world; exactly one exists at a time. A
// screen builds its content when it is added to the tree, and is freed at the end of the frame in
// which another replaces it.
class Screen : public tob::Node {
  public:
    // Set by the holder before the screen is added; null for a screen a test adds by itself.
    ScreenHolder* holder = nullptr;

    // The platform's back request while this screen is shown.
    virtual void on_back() = 0;
    // The one-line message of the menu (empty: none). Called only once the screen has been added.
    virtual void set_message(const std::string& /*msg*/) {}
};

}  // namespace game
