#pragma once
// Sets a round up by hand, as if the host had sent it: the one way past Game's read-only face,
// for tests and benchmarks that stage a moment of a round without playing up to it.
#include "game/session/game.h"

namespace game {

struct RoundStage {
    static Round& round(Game& g) { return g._round; }
    static RoundTimes& times(Game& g) { return g._times; }
};

}  // namespace game
