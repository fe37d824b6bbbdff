#include "engine/platform/device.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // SDL hears of a page's touch screen only from its first touch; the browser knows at once.
    if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; })) return true;
#endif
    return SDL_GetNumTouchDevices() > 0;
}

std::vector<std::string> user_args(int argc, const char* const* argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) out.emplace_back(argv[i]);
    return out;
}

}  // namespace tob
