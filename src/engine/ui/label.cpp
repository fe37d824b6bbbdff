/*
 * Keeps laid-out text in a cache, so that measuring and drawing share one layout. Both the minimum
 * size and _draw go through lines(), which lays the text out again only when its inputs have
 * changed. draw_text_block takes finished lines and only positions them in a rectangle.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/text/font.h"

namespace tob {

Label::Label(std::string t) : text(std::move(t)) {
    // Controls default to Stop, so text lying over a button would otherwise take its clicks.
    mouse_filter = MouseFilter::Ignore;
}

const std::vector<TextLine>& Label::lines() const {
    Font* font = get_font();
    int px = get_font_size();
    // A wrap of 0 stands for no wrapping, so an autowrap label that has no width yet asks for 1
    // instead.
    float wrap = autowrap ? std::max(size().x, 1.0f) : 0.0f;
    if (_cache.text != text || _cache.size != px || _cache.wrap != wrap || _cache.font != font)
        _cache = {text, px, wrap, font, layout_text(font, text, px, wrap)};
    return _cache.lines;
}

glm::vec2 Label::_content_minimum_size() const {
    Font* font = get_font();
    if (!font) return glm::vec2(0.0f);
    int size = get_font_size();
    float w = 0.0f;
    const auto& ls = lines();
    if (!autowrap && !clip_text)
        for (const TextLine& l : ls) w = std::max(w, l.width);
    // With autowrap the line count comes from the width of the last layout, so a new width can
    // change this height.
    return {w, font->line_height(size) * float(ls.size())};
}

void Label::_draw(Canvas& canvas) {
    Font* font = get_font();
    if (!font || text.empty()) return;
    if (clip_text) canvas.push_clip(global_rect());
    draw_text_block(canvas, font, lines(), get_font_size(), global_rect(), horizontal_alignment,
                    vertical_alignment, _modulated(get_color("font_color", glm::vec4(1.0f))),
                    int(get_constant("outline_size")),
                    _modulated(get_color("font_outline_color", glm::vec4(0, 0, 0, 1))));
    if (clip_text) canvas.pop_clip();
}

void draw_text_block(Canvas& canvas, Font* font, const std::vector<TextLine>& lines, int size, Rect2 r,
                     HAlign h, VAlign v, glm::vec4 color, int outline, glm::vec4 outline_color) {
    float lh = font->line_height(size);
    float block = lh * float(lines.size());
    float y = r.pos.y;
    // Two lines of 20 in a rectangle 100 high start 30 down when centred and 60 down at the
    // bottom.
    if (v == VAlign::Center) y += (r.size.y - block) * 0.5f;
    if (v == VAlign::Bottom) y += r.size.y - block;
    // Centre the glyphs' ascent and descent within each line's height.
    float baseline_in_line = (lh + font->ascent(size) - font->descent(size)) * 0.5f;
    for (const TextLine& l : lines) {
        float x = r.pos.x;
        if (h == HAlign::Center) x += (r.size.x - l.width) * 0.5f;
        if (h == HAlign::Right) x += r.size.x - l.width;
        canvas.text(*font, {x, y + baseline_in_line}, l.text, size, color, outline_radius(outline),
                    outline_color);
        y += lh;
    }
}

}  // namespace tob
