/*
 * Keeps the player's name and character in a small TOML file. Loading starts from the defaults and
 * overwrites just the values it can read, so an early return still hands back usable settings.
 */
#include "game/session/settings.h"

#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "engine/platform/user_dir.h"

namespace game {

PlayerSettings load_settings(const std::filesystem::path& dir) {
    PlayerSettings s;
    std::ifstream in(dir / SETTINGS_FILE, std::ios::binary);
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    toml::table root;
    try {
        root = toml::parse(text.str());
    } catch (const toml::parse_error&) {
        return s;
    }
    if (auto name = root["player"]["name"].value<std::string>()) s.name = *name;
    if (auto ch = root["player"]["char"].value<int64_t>()) {
        // Read as 64 bits and checked before narrowing: 3000000000 does not fit an int and leaves
        // the default.
        if (*ch >= INT32_MIN && *ch <= INT32_MAX) s.char_ = static_cast<int>(*ch);
    }
    return s;
}

bool save_settings(const std::filesystem::path& dir, const PlayerSettings& s) {
    toml::table root{{"player", toml::table{{"name", s.name}, {"char", int64_t{s.char_}}}}};
    std::ostringstream out;
    out << root << '\n';
    return tob::write_file_atomic(dir / SETTINGS_FILE, out.str());
}

}  // namespace game
