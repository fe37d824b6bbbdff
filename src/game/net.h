#pragma once
#include <string>

#include "engine/core/signal.h"

namespace game {

// The network service: hosting, joining, the player registry and the shared clock.
class Net {
public:
    tob::Signal<> players_changed;
    tob::Signal<> joined_game;
    tob::Signal<std::string> join_failed;
    tob::Signal<std::string> disconnected;
};

}  // namespace game
