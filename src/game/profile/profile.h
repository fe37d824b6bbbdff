#pragma once
#include <filesystem>
#include <string>

#include "game/profile/options.h"
#include "game/profile/settings.h"

namespace game {

// The local player as this device keeps them in settings.cfg: the name and character they play
// under, how hard their bots hunt when they host, and their options. The program holds one; the
// menu and the pause menu change it and save it, Net reads it when it registers or hosts.
class Profile {
  public:
    // Loads `settings_dir`/settings.cfg; a name that is blank or not UTF-8 is replaced by a drawn one.
    explicit Profile(std::filesystem::path settings_dir);

    std::string name;
    int character = 0;
    BotLevel bot_level = FIRST_BOT_LEVEL;
    // Whether save_player writes the name and character; a scripted run plays under a name of its
    // own and leaves the player's alone.
    bool saves_player = true;

    bool save_player() const;
    bool save_bot_level() const;
    OptionsStore& options() { return _options; }
    const OptionsStore& options() const { return _options; }

  private:
    std::filesystem::path _dir;
    OptionsStore _options;
};

}  // namespace game
