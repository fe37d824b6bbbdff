/*
 * Turns the page's location into a checked host and port. Only fetching the two strings needs a
 * browser; the parser works on plain text on any platform.
 */
#include "engine/platform/page_origin.h"

#include <charconv>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tob {

std::optional<PageOrigin> parse_page_origin(const std::string& host, const std::string& port) {
    std::string name = host;
    // "[::1]" becomes "::1", and "[]" becomes empty and is refused below.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    unsigned value = 0;
    const char* end = port.data() + port.size();
    const auto [at, err] = std::from_chars(port.data(), end, value);
    // Requiring the parse to reach the end refuses "80a"; an empty or overflowing number sets
    // `err`.
    if (name.empty() || err != std::errc() || at != end || value == 0 || value > 65535) return std::nullopt;
    return PageOrigin{name, static_cast<uint16_t>(value)};
}

std::optional<PageOrigin> page_origin() {
#ifdef __EMSCRIPTEN__
    // The returned text lives until the next call, so each is copied at once.
    const std::string host = emscripten_run_script_string("location.hostname");
    // The browser leaves location.port empty when the port is the scheme's default.
    const std::string port =
        emscripten_run_script_string("location.port || (location.protocol === 'https:' ? '443' : '80')");
    return parse_page_origin(host, port);
#else
    return std::nullopt;
#endif
}

}  // namespace tob
