#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace game::colours {

// Colour helpers for every part of the game: its tables write colours as hexadecimal text.

// Six hexadecimal digits (red, green, blue) as a colour; anything else reads as magenta so that a
// typo shows on screen.
glm::vec3 hex(std::string_view digits);
// The colour as six lower-case hexadecimal digits, each channel rounded to the nearest step.
std::string hex_text(glm::vec3 c);
// Moves each channel the fraction f toward white.
glm::vec3 lighten(glm::vec3 c, float f);
// Scales each channel by 1 - f.
glm::vec3 darken(glm::vec3 c, float f);

}  // namespace game::colours
