#include "game/profile/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <toml++/toml.h>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/user_dir.h"

namespace game {

namespace {

// The text without its 1-based line `line`; none when it has no such line.
std::optional<std::string> without_line(const std::string& text, size_t line) {
    size_t begin = 0;
    for (size_t n = 1; n < line; ++n) {
        begin = text.find('\n', begin);
        if (begin == std::string::npos) return std::nullopt;
        ++begin;
    }
    if (begin >= text.size()) return std::nullopt;
    const size_t end = text.find('\n', begin);
    return text.substr(0, begin) + (end == std::string::npos ? std::string() : text.substr(end + 1));
}

// The text without its lines that are not UTF-8, and how many those were. The parser would name
// the wrong line for them.
std::pair<std::string, int> utf8_lines(std::string_view text) {
    std::string kept;
    int dropped = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        if (tob::valid_utf8(line))
            kept += line;
        else
            ++dropped;
        text.remove_prefix(line.size());
    }
    return {std::move(kept), dropped};
}

// A line that does not parse is left out, so that one bad edit or a few broken bytes do not cost
// the player every other setting in the file. A file with many such lines is not ours.
std::optional<toml::table> read_file(const std::filesystem::path& dir) {
    constexpr int MAX_LEFT_OUT = 64;
    std::ifstream in(dir / SETTINGS_FILE, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto [text, left_out] = utf8_lines(buffer.str());
    for (;; ++left_out) {
        try {
            toml::table root = toml::parse(text);
            if (left_out > 0)
                tob::warn(std::string(SETTINGS_FILE) + ": " + std::to_string(left_out) +
                          " line(s) could not be read and were left out");
            return root;
        } catch (const toml::parse_error& e) {
            auto rest = left_out < MAX_LEFT_OUT ? without_line(text, e.source().begin.line) : std::nullopt;
            if (!rest) return std::nullopt;
            text = std::move(*rest);
        }
    }
}

// Replaces one section and writes the file; a file that cannot be read is replaced whole. A file
// that cannot be written is named on standard error, so that a save lost is not lost silently.
bool write_section(const std::filesystem::path& dir, const char* section, toml::table values) {
    toml::table root = read_file(dir).value_or(toml::table{});
    root.insert_or_assign(section, std::move(values));
    std::ostringstream out;
    out << root << '\n';
    const std::filesystem::path file = dir / SETTINGS_FILE;
    errno = 0;
    if (tob::write_file_atomic(file, out.str())) return true;
    const int reason = errno;
    tob::warn(file.string() + ": settings not saved" +
              (reason ? std::string(": ") + std::strerror(reason) : std::string()));
    return false;
}

// A whole number within [lo, hi], else the fallback: a value out of range is as broken as one of
// the wrong type, and clamping it would keep a setting the player never chose.
int int_in(const toml::node_view<const toml::node>& v, int lo, int hi, int fallback) {
    const toml::value<int64_t>* n = v.as_integer();
    return n && n->get() >= lo && n->get() <= hi ? static_cast<int>(n->get()) : fallback;
}

bool bool_of(const toml::node_view<const toml::node>& v, bool fallback) {
    // Strictly a boolean: toml++ would read the number 1 as true.
    const toml::value<bool>* b = v.as_boolean();
    return b ? b->get() : fallback;
}

}  // namespace

Options Options::clamped() const {
    Options o = *this;
    o.volume = std::clamp(volume, VOLUME_MIN, VOLUME_MAX);
    o.sensitivity = std::clamp(sensitivity, SENSITIVITY_MIN, SENSITIVITY_MAX);
    o.quality = static_cast<Quality>(std::clamp(static_cast<int>(quality), 0, 2));
    return o;
}

const char* quality_key(Quality q) {
    switch (q) {
        case Quality::LOW:
            return "low";
        case Quality::HIGH:
            return "high";
        case Quality::MEDIUM:
            break;
    }
    return "medium";
}

const char* bot_level_key(BotLevel l) {
    switch (l) {
        case BotLevel::EASY:
            return "easy";
        case BotLevel::HARD:
            return "hard";
        case BotLevel::NORMAL:
            break;
    }
    return "normal";
}

const char* bot_level_name(BotLevel l) {
    switch (l) {
        case BotLevel::EASY:
            return "쉬움";
        case BotLevel::HARD:
            return "어려움";
        case BotLevel::NORMAL:
            break;
    }
    return "보통";
}

BotLevel load_bot_level(const std::filesystem::path& dir) {
    const auto root = read_file(dir);
    if (!root) return FIRST_BOT_LEVEL;
    if (auto key = (*root)["host"]["bot_level"].value<std::string>())
        for (BotLevel l : {BotLevel::EASY, BotLevel::NORMAL, BotLevel::HARD})
            if (*key == bot_level_key(l)) return l;
    return FIRST_BOT_LEVEL;
}

bool save_bot_level(const std::filesystem::path& dir, BotLevel l) {
    return write_section(dir, "host", toml::table{{"bot_level", bot_level_key(l)}});
}

PlayerSettings load_settings(const std::filesystem::path& dir) {
    PlayerSettings s;
    const auto root = read_file(dir);
    if (!root) return s;
    const toml::node_view<const toml::node> player = (*root)["player"];
    if (auto name = player["name"].value<std::string>()) s.name = *name;
    s.char_ = int_in(player["char"], INT32_MIN, INT32_MAX, s.char_);
    return s;
}

Options load_options(const std::filesystem::path& dir) {
    Options o;
    const auto root = read_file(dir);
    if (!root) return o;
    const toml::node_view<const toml::node> v = (*root)["options"];
    o.volume = int_in(v["volume"], Options::VOLUME_MIN, Options::VOLUME_MAX, o.volume);
    o.mute = bool_of(v["mute"], o.mute);
    o.sensitivity =
        int_in(v["sensitivity"], Options::SENSITIVITY_MIN, Options::SENSITIVITY_MAX, o.sensitivity);
    o.invert_y = bool_of(v["invert_y"], o.invert_y);
    o.fullscreen = bool_of(v["fullscreen"], o.fullscreen);
    if (auto q = v["quality"].value<std::string>())
        for (Quality k : {Quality::LOW, Quality::MEDIUM, Quality::HIGH})
            if (*q == quality_key(k)) o.quality = k;
    o.show_fps = bool_of(v["show_fps"], o.show_fps);
    return o;
}

bool save_settings(const std::filesystem::path& dir, const PlayerSettings& s) {
    return write_section(dir, "player", toml::table{{"name", s.name}, {"char", int64_t{s.char_}}});
}

bool save_options(const std::filesystem::path& dir, const Options& o) {
    const Options c = o.clamped();
    return write_section(dir, "options",
                         toml::table{{"volume", int64_t{c.volume}},
                                     {"mute", c.mute},
                                     {"sensitivity", int64_t{c.sensitivity}},
                                     {"invert_y", c.invert_y},
                                     {"fullscreen", c.fullscreen},
                                     {"quality", quality_key(c.quality)},
                                     {"show_fps", c.show_fps}});
}

}  // namespace game
