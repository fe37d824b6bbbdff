#include <gtest/gtest.h>

#include "game/identity.h"

namespace {

// The game's tests draw Korean text, so they ask for the game's font as the program does.
class GameFont : public ::testing::Environment {
  public:
    void SetUp() override { game::use_game_font(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameFont);

}  // namespace
