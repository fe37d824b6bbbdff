#pragma once
#include <filesystem>
#include <string_view>

namespace game {

// What the engine is told about the game it runs.
inline constexpr std::string_view GAME_TITLE = "Tobbelin";
// The folder under the per-user data directory that holds settings.cfg.
inline constexpr std::string_view DATA_FOLDER = "tobbelin";

// Asks the engine for a Korean font, NanumSquareRound first. Call before anything draws text.
// `cache` is where the font found is remembered between starts (nowhere when empty).
void use_game_font(const std::filesystem::path& cache = {});
// The file in the data folder that remembers the font between starts.
inline constexpr std::string_view FONT_CACHE = "font.cache";

}  // namespace game
