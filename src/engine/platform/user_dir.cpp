#include "engine/platform/user_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tob {

namespace {

std::filesystem::path home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// A fresh file of our own: never one that exists, never through a symlink. Whatever sits under the
// name (the remains of a crash, or a link planted to redirect the write) is removed first; unlink
// removes a link itself, not what it points to.
int create_fresh(const std::filesystem::path& path) {
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), FLAGS, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), FLAGS, 0600);
    return fd;
}

bool write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        contents.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::filesystem::path user_data_dir(std::string_view folder) {
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the data would follow the
    // working directory around.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / folder;
    }
    return home_dir() / ".local" / "share" / folder;
}

bool create_dirs(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool write_file_atomic(const std::filesystem::path& path, std::string_view contents) {
    if (path.has_parent_path() && !create_dirs(path.parent_path())) return false;
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    const int fd = create_fresh(tmp);
    if (fd < 0) return false;
    const bool written = write_all(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // rename replaces the name: a symlink at `path` is replaced, never written through.
    if (written && closed && ::rename(tmp.c_str(), path.c_str()) == 0) {
#ifdef __EMSCRIPTEN__
        // A page's files live in memory until its host page writes them back to the browser's storage.
        EM_ASM(if (Module.persistStorage) Module.persistStorage(););
#endif
        return true;
    }
    // The caller may report errno: the failure's, not the clean-up's.
    const int reason = errno;
    ::unlink(tmp.c_str());
    errno = reason;
    return false;
}

}  // namespace tob
