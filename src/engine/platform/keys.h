#pragma once
#include "engine/platform/input.h"

// Physical keys by position (USB HID usage ids, which SDL's scancodes are), so that game code
// needs no platform header.
namespace tob::key {
constexpr Scancode A = 4, D = 7, E = 8, F = 9, Q = 20, S = 22, T = 23, V = 25, W = 26;
constexpr Scancode R = 21;
constexpr Scancode RETURN = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44;
constexpr Scancode F11 = 68, INSERT = 73, HOME = 74, DELETE = 76, END = 77;
constexpr Scancode RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82;
constexpr Scancode KP_ENTER = 88;
constexpr Scancode LCTRL = 224, LSHIFT = 225, RCTRL = 228, RSHIFT = 229;

// Shift, Ctrl, Alt, the system keys and the lock keys: held with other keys, they type nothing.
bool is_modifier(Scancode s);
}  // namespace tob::key
