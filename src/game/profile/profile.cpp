/*
 * Loads the player's name, character and bot level at construction and writes them back only
 * through the save methods.
 */
#include "game/profile/profile.h"

#include <cstdio>

#include "engine/core/rng.h"
#include "engine/core/utf8.h"

namespace game {

// _options loads from _dir, so _dir must stay declared before it.
Profile::Profile(std::filesystem::path settings_dir) : _dir(std::move(settings_dir)), _options(_dir) {
    const PlayerSettings s = load_settings(_dir);
    name = s.name;
    character = s.char_;
    bot_level = load_bot_level(_dir);
    // A name that is not UTF-8 could never be sent: nobody would accept it.
    if (tob::trim_space(name).empty() || !tob::valid_utf8(name)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "플레이어%d",
                      static_cast<int>(tob::global_rng().randi_range(100, 999)));
        // The drawn name is not saved here; without a save_player, the next start draws again.
        name = buf;
    }
}

bool Profile::save_player() const {
    // Skipping the write counts as success.
    return !saves_player || save_settings(_dir, {name, character});
}

bool Profile::save_bot_level() const {
    return game::save_bot_level(_dir, bot_level);
}

}  // namespace game
