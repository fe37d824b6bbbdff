#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tob {

class Font;

struct TextLine {
    std::string text;  // UTF-8
    float width = 0.0f;
};

// Breaks text into lines at newlines and, when `wrap_width` > 0, at spaces so that no line is wider
// than it; a word wider than a whole line is broken between characters. Without a font every line
// has width 0.
std::vector<TextLine> layout_text(Font* font, std::string_view utf8, int size, float wrap_width);

}  // namespace tob
