#pragma once
#include <array>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace game::chars {

// One hat piece set: its kind ("bacon", "cap", "band", "crown", "hair_long", "antenna", "helmet",
// "bandana") and its colour as six hexadecimal digits.
struct Hat {
    std::string_view kind;
    std::string_view color;
};

// A character: its display name, body colours (six hexadecimal digits each), face kind ("smile",
// "ninja", "cute", "robot", "pirate") and hats, built in list order.
struct Character {
    std::string_view name;
    std::string_view skin;
    std::string_view torso;
    std::string_view arms;
    std::string_view legs;
    std::string_view face;
    std::span<const Hat> hats;
};

extern const std::array<Character, 8> LIST;

int count();
// The character at i wrapped into range as a non-negative remainder (-1 is the last, 8 the first).
const Character& get_char(int i);
// The character's signature colour: its torso.
glm::vec4 color(int i);

}  // namespace game::chars
