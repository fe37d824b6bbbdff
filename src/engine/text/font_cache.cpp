/*
 * Saves the font files found by a lookup to a small text file and reads them back later. Both
 * directions put each path through the same size and time stamp, so an entry is accepted only
 * while the file on disk still matches what was written. The text is a header line, a key line and
 * one line per face. Reading is all or nothing: one bad or outdated line discards the whole list.
 */
#include "engine/text/font_cache.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/user_dir.h"

namespace tob::font_cache {

namespace {

constexpr std::string_view HEADER = "font cache 1";
// A cache names a few faces; anything much longer is not one of ours.
constexpr std::streamsize MAX_BYTES = 16 * 1024;
constexpr size_t MAX_FILES = 16;

// Size and modification time, which change whenever the file is replaced or rewritten; none for a
// file that is not there.
std::optional<std::string> stamp(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto mtime = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return std::to_string(size) + " " + std::to_string(mtime.time_since_epoch().count());
}

bool one_line(std::string_view s) {
    return !s.empty() && s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<FontFile> read(const std::filesystem::path& cache, std::string_view key) {
    std::ifstream in(cache, std::ios::binary);
    if (!in) return {};
    // One byte more than the limit is asked for, so that a file of exactly MAX_BYTES can be told
    // from a longer one.
    std::string text(MAX_BYTES + 1, '\0');
    in.read(text.data(), MAX_BYTES + 1);
    if (in.gcount() > MAX_BYTES) return {};
    text.resize(static_cast<size_t>(in.gcount()));

    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != HEADER) return {};
    if (!std::getline(lines, line) || !line.starts_with("key ") || std::string_view(line).substr(4) != key)
        return {};
    std::vector<FontFile> files;
    while (std::getline(lines, line)) {
        // face <size> <time> <index> <path>
        std::istringstream fields(line);
        std::string word, size, time;
        int index = -1;
        if (!(fields >> word >> size >> time >> index) || word != "face" || index < 0) return {};
        std::string path;
        // The path comes last and runs to the end of the line, so it may contain spaces: "face
        // 5120 99 0 /a/b c.ttf" gives the stamp "5120 99", index 0 and path "/a/b c.ttf".
        std::getline(fields >> std::ws, path);
        const auto now = stamp(path);
        if (path.empty() || path.front() != '/' || !now || *now != size + ' ' + time) return {};
        files.push_back({path, index});
        if (files.size() > MAX_FILES) return {};
    }
    return files;
}

bool write(const std::filesystem::path& cache, std::string_view key, const std::vector<FontFile>& files) {
    // A line break in the key would shift the lines below it. An empty list is refused because
    // read() returns an empty list for failure.
    if (!one_line(key) || files.empty() || files.size() > MAX_FILES) return false;
    std::ostringstream text;
    text << HEADER << "\nkey " << key << "\n";
    for (const FontFile& f : files) {
        const auto s = stamp(f.path);
        if (!s || !one_line(f.path) || f.path.front() != '/' || f.index < 0) return false;
        text << "face " << *s << " " << f.index << " " << f.path << "\n";
    }
    return write_file_atomic(cache, text.str());
}

}  // namespace tob::font_cache
