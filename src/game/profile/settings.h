#pragma once
#include <filesystem>
#include <string>

namespace game {

// The local player's saved choice: the `player` section of settings.cfg.
struct PlayerSettings {
    std::string name;
    int char_ = 0;
};

// How the 3D picture is traded against speed: render scale and shadow map size.
enum class Quality : int { LOW = 0, MEDIUM = 1, HIGH = 2 };

// The player's preferences: the `options` section of settings.cfg. The defaults are the game as it
// plays without any of them.
struct Options {
    static constexpr int VOLUME_MIN = 0, VOLUME_MAX = 100;
    static constexpr int SENSITIVITY_MIN = 25, SENSITIVITY_MAX = 400;

    int volume = 100;  // master volume, percent
    bool mute = false;
    int sensitivity = 100;  // camera turning by mouse, touch and stick, percent
    bool invert_y = false;  // dragging or pushing up looks down
    bool fullscreen = false;
    Quality quality = Quality::MEDIUM;
    bool show_fps = false;

    bool operator==(const Options&) const = default;
    // Every value brought into its range.
    Options clamped() const;
};

// The names the file uses for the qualities ("low", "medium", "high").
const char* quality_key(Quality q);

// How hard the host's seeker bots hunt: the `host` section's `bot_level`.
enum class BotLevel : int { EASY = 0, NORMAL = 1, HARD = 2 };
// The level of a first start, before the player has chosen one: of the three, the one whose bot
// hiders win nearest half their rounds over the nine maps (bench_bots, 50 rounds a map and three
// seeds: "쉬움" 0.49, "보통" 0.11, "어려움" 0.05).
inline constexpr BotLevel FIRST_BOT_LEVEL = BotLevel::EASY;
// The names the file uses ("easy", "normal", "hard") and the game shows ("쉬움", "보통", "어려움").
const char* bot_level_key(BotLevel l);
const char* bot_level_name(BotLevel l);
BotLevel load_bot_level(const std::filesystem::path& dir);
bool save_bot_level(const std::filesystem::path& dir, BotLevel l);

// Read `dir`/settings.cfg. A missing, unreadable or broken file, or a key of the wrong type or out
// of range, gives the default for what cannot be read; nothing here throws.
PlayerSettings load_settings(const std::filesystem::path& dir);
Options load_options(const std::filesystem::path& dir);

// Write one section atomically, keeping the file's other sections; false when it could not be
// written.
bool save_settings(const std::filesystem::path& dir, const PlayerSettings& s);
bool save_options(const std::filesystem::path& dir, const Options& o);

inline constexpr const char* SETTINGS_FILE = "settings.cfg";

}  // namespace game
