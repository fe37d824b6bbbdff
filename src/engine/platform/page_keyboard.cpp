#ifdef __EMSCRIPTEN__
#include "engine/platform/page_keyboard.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>

namespace tob {

void page_keyboard_show(glm::vec4 rect) {
    EM_ASM(
        {
            if (Module.showKeyboard) Module.showKeyboard($0, $1, $2, $3);
        },
        rect.x, rect.y, rect.z, rect.w);
}

void page_keyboard_hide() {
    EM_ASM({
        if (Module.hideKeyboard) Module.hideKeyboard();
    });
}

}  // namespace tob

// The page's hidden field committed `utf8`: it reaches the game as SDL's own text events, cut at
// character boundaries to fit them.
extern "C" EMSCRIPTEN_KEEPALIVE void tob_page_text(const char* utf8) {
    if (!utf8) return;
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    const char* p = utf8;
    size_t left = std::strlen(utf8);
    while (left > 0) {
        size_t n = std::min(left, room);
        while (n < left && n > 0 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) --n;
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        if (SDL_Window* w = SDL_GetKeyboardFocus()) e.text.windowID = SDL_GetWindowID(w);
        std::memcpy(e.text.text, p, n);
        SDL_PushEvent(&e);
        p += n;
        left -= n;
    }
}
#endif
