#include "engine/platform/device.h"

#include <SDL.h>

#include <cstring>

namespace tob {

bool is_mobile() {
    const char* p = SDL_GetPlatform();
    return std::strcmp(p, "Android") == 0 || std::strcmp(p, "iOS") == 0;
}

bool is_browser() {
    return std::strcmp(SDL_GetPlatform(), "Emscripten") == 0;
}

bool has_touchscreen() {
    return SDL_GetNumTouchDevices() > 0;
}

std::vector<std::string> user_args(int argc, const char* const* argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) out.emplace_back(argv[i]);
    return out;
}

}  // namespace tob
