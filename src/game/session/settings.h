#pragma once
#include <filesystem>
#include <string>

namespace game {

// The local player's saved choice: the `player` section of settings.cfg.
struct PlayerSettings {
    std::string name;
    int char_ = 0;
};

// Reads `dir`/settings.cfg. A missing, unreadable or broken file, or a key of the wrong type, gives
// the default for what cannot be read; nothing here throws.
PlayerSettings load_settings(const std::filesystem::path& dir);

// Writes the file atomically; false when it could not be written.
bool save_settings(const std::filesystem::path& dir, const PlayerSettings& s);

inline constexpr const char* SETTINGS_FILE = "settings.cfg";

}  // namespace game
