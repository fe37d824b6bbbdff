#pragma once
#include <SDL.h>

#include <optional>

#include <glm/glm.hpp>

namespace tob {

// The size an X11 window really has now, asked of the X server. SDL reports the size it asked for
// (a fullscreen switch without a window manager is never carried out, yet SDL says it was); the
// server knows better. Empty where `window` is no X11 window or the game was built without X11.
std::optional<glm::ivec2> x11_window_size(SDL_Window* window);

}  // namespace tob
