#pragma once
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/control.h"

namespace tob {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

// Text in the theme's font. Items: "font_color" (white), "font_outline_color" (black),
// "outline_size" (0: no outline), "font_size".
//
// An outline's size is the width of the stroke drawn along the glyphs' edges: half of it lies
// under the glyph, half outside it.
class Label : public Control {
  public:
    explicit Label(std::string text = {});

    std::string text;
    HAlign horizontal_alignment = HAlign::Left;
    VAlign vertical_alignment = VAlign::Top;
    // Wraps at the label's width; its minimum width is then 0 and its height follows the lines.
    bool autowrap = false;
    // Cuts the text off at the label's rectangle; its minimum width is then 0.
    bool clip_text = false;

    std::string_view theme_type() const override { return "Label"; }
    const std::vector<TextLine>& lines() const;

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    struct Cache {
        std::string text;
        int size = -1;
        float wrap = -1.0f;
        Font* font = nullptr;
        std::vector<TextLine> lines;
    };
    mutable Cache _cache;
};

// The stroke radius the font rasterises for an outline of that size.
inline int outline_radius(int outline_size) {
    return outline_size > 0 ? (outline_size + 1) / 2 : 0;
}

// Draws lines of text inside a rectangle with the given alignment; shared by labels and buttons.
void draw_text_block(Canvas& canvas, Font* font, const std::vector<TextLine>& lines, int size, Rect2 r,
                     HAlign h, VAlign v, glm::vec4 color, int outline, glm::vec4 outline_color);

}  // namespace tob
