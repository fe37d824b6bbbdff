#pragma once
#include <string>

#include "engine/core/node.h"

namespace game {

class Main;

// One of the screens that Main shows, the menu or the world; exactly one exists at a time. A
// screen builds its content when it is added to the tree, and is freed at the end of the frame in
// which another replaces it.
class Screen : public tob::Node {
  public:
    // Set by Main before the screen is added.
    Main* main = nullptr;

    // The platform's back request while this screen is shown.
    virtual void on_back() = 0;
    // The one-line message of the menu (empty: none). Called only once the screen has been added.
    virtual void set_message(const std::string& /*msg*/) {}
};

}  // namespace game
