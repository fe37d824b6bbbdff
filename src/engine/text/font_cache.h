#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tob {

// A face in a font file, as a font lookup names it.
struct FontFile {
    std::string path;
    int index = 0;
    bool operator==(const FontFile&) const = default;
};

// The result of a font lookup kept in a small file between starts, so that a start can skip the
// lookup. Each file is remembered with its size and modification time; `key` names the request
// the files were found for.
namespace font_cache {

// The files remembered for `key`; empty when the cache is missing, unreadable, broken, made for
// another key, or when any of its font files has changed or gone since it was written.
std::vector<FontFile> read(const std::filesystem::path& cache, std::string_view key);
// Remembers `files` for `key`; false when the cache could not be written (the game runs on).
bool write(const std::filesystem::path& cache, std::string_view key, const std::vector<FontFile>& files);

}  // namespace font_cache
}  // namespace tob
