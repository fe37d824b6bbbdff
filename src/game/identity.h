#pragma once
#include <string_view>

namespace game {

// What the engine is told about the game it runs.
inline constexpr std::string_view GAME_TITLE = "Tobbelin";
// The folder under the per-user data directory that holds settings.cfg.
inline constexpr std::string_view DATA_FOLDER = "tobbelin";

// Asks the engine for a Korean font, NanumSquareRound first. Call before anything draws text.
void use_game_font();

}  // namespace game
