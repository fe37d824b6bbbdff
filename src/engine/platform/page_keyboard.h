#pragma once
#ifdef __EMSCRIPTEN__
#include <glm/glm.hpp>

namespace tob {

// In a web page SDL reads typed text from key presses, which a phone's keyboard and its input
// methods do not send: a syllable composed in Korean never arrives. The page keeps a hidden text
// field instead; while the game takes text, the page focuses it over the game's field (so the
// phone shows its keyboard there) and hands every committed text to the game whole.
// `rect`: the field in the canvas's CSS pixels (x, y, width, height).
void page_keyboard_show(glm::vec4 rect);
void page_keyboard_hide();

}  // namespace tob
#endif
