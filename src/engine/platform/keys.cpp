/*
 * Checks key numbers written by hand against SDL's at compile time, so that a mismatch stops the
 * build instead of making keys act wrongly, and tells modifier keys from the rest.
 */
#include "engine/platform/keys.h"

#include <SDL_scancode.h>

namespace tob::key {
static_assert(V == SDL_SCANCODE_V && INSERT == SDL_SCANCODE_INSERT);
static_assert(A == SDL_SCANCODE_A && D == SDL_SCANCODE_D && E == SDL_SCANCODE_E && F == SDL_SCANCODE_F);
static_assert(Q == SDL_SCANCODE_Q && S == SDL_SCANCODE_S && W == SDL_SCANCODE_W);
static_assert(RETURN == SDL_SCANCODE_RETURN && ESCAPE == SDL_SCANCODE_ESCAPE &&
              BACKSPACE == SDL_SCANCODE_BACKSPACE);
static_assert(TAB == SDL_SCANCODE_TAB && SPACE == SDL_SCANCODE_SPACE && F11 == SDL_SCANCODE_F11);
static_assert(HOME == SDL_SCANCODE_HOME && DELETE == SDL_SCANCODE_DELETE && END == SDL_SCANCODE_END);
static_assert(RIGHT == SDL_SCANCODE_RIGHT && LEFT == SDL_SCANCODE_LEFT && DOWN == SDL_SCANCODE_DOWN);
static_assert(UP == SDL_SCANCODE_UP && KP_ENTER == SDL_SCANCODE_KP_ENTER);
static_assert(LCTRL == SDL_SCANCODE_LCTRL && LSHIFT == SDL_SCANCODE_LSHIFT && RCTRL == SDL_SCANCODE_RCTRL);
static_assert(RSHIFT == SDL_SCANCODE_RSHIFT);

bool is_modifier(Scancode s) {
    // SDL numbers both sides' Ctrl, Shift, Alt and GUI keys in one unbroken run from 224 to 231;
    // the lock and mode keys lie outside it and are named singly.
    return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_CAPSLOCK ||
           s == SDL_SCANCODE_NUMLOCKCLEAR || s == SDL_SCANCODE_SCROLLLOCK || s == SDL_SCANCODE_MODE;
}
}  // namespace tob::key
