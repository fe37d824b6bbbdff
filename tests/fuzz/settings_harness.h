#pragma once
// Reads arbitrary bytes as settings.cfg, then saves each section back and reads the file again:
// whatever the file held, what was read is in range, and a save neither loses another section's
// values nor reads back as anything but what was saved. Shared by the libFuzzer target and by
// the test that replays its corpus.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/profile/settings.h"

namespace fuzzsettings {

// A folder of this process's own, so that parallel fuzzing jobs do not share a file; gone when
// the process ends.
inline const std::filesystem::path& folder() {
    struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("tob_fuzz_settings_" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

struct Read {
    game::PlayerSettings player;
    game::Options options;
    game::BotLevel level;
};

inline Read read(const std::filesystem::path& dir) {
    return {game::load_settings(dir), game::load_options(dir), game::load_bot_level(dir)};
}

inline std::string differs(const Read& got, const Read& want, const char* after) {
    if (got.player.name != want.player.name || got.player.char_ != want.player.char_)
        return std::string("the player changed after ") + after;
    if (got.options != want.options) return std::string("the options changed after ") + after;
    if (got.level != want.level) return std::string("the bot level changed after ") + after;
    return "";
}

// What went wrong, or "" when nothing did.
inline std::string check(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = folder();
    std::ofstream(dir / game::SETTINGS_FILE, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const Read first = read(dir);
    if (first.options != first.options.clamped()) return "options out of range";
    const int level = static_cast<int>(first.level);
    if (level < 0 || level > 2) return "no such bot level";

    if (!game::save_options(dir, first.options)) return "options not saved";
    if (std::string err = differs(read(dir), first, "saving the options"); !err.empty()) return err;
    if (!game::save_settings(dir, first.player)) return "player not saved";
    if (std::string err = differs(read(dir), first, "saving the player"); !err.empty()) return err;
    if (!game::save_bot_level(dir, first.level)) return "bot level not saved";
    return differs(read(dir), first, "saving the bot level");
}

// For the fuzzer: whatever went wrong is a crash it keeps the input of.
inline void run_or_abort(const uint8_t* data, size_t size) {
    if (const std::string err = check(data, size); !err.empty()) {
        std::fprintf(stderr, "settings: %s\n", err.c_str());
        std::abort();
    }
}

}  // namespace fuzzsettings
