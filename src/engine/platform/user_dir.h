#pragma once
#include <filesystem>
#include <string_view>

namespace tob {

// The program's per-user data directory: $XDG_DATA_HOME/<folder>, or ~/.local/share/<folder> when
// that is unset or not absolute. Only named here; write_file_atomic creates it with the first file.
std::filesystem::path user_data_dir(std::string_view folder);

// Creates a directory and its missing parents; true when it exists afterwards.
bool create_dirs(const std::filesystem::path& dir);

// Writes `contents` to `path` through a new temporary file beside it (created exclusively, never
// through a symlink) and a rename, so a crash leaves either the old file or the new one, never half
// of one. Missing parent directories are created. In a web page the file then goes on to the
// browser's storage, where the page's own script keeps it.
bool write_file_atomic(const std::filesystem::path& path, std::string_view contents);

}  // namespace tob
