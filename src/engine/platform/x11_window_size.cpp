/*
 * Asks the X server itself for a window's width and height, once SDL has confirmed that it runs on
 * its x11 driver and has handed over the native display and window; a failure at any step gives an
 * empty result.
 */
#include "engine/platform/x11_window_size.h"

#include <cstring>

#ifdef TOB_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace tob {

std::optional<glm::ivec2> x11_window_size(SDL_Window* window) {
#ifdef TOB_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return std::nullopt;
    return glm::ivec2(a.width, a.height);
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace tob
