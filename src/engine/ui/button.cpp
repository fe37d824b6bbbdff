/*
 * Tracks a left press from mouse down to release, derives the look from that state and draws the
 * style box, pad ring and text. Input only changes the two held flags and calls activate(), which
 * is the one place that flips the toggle and raises the signals. draw_mode() works the look out
 * afresh from the flags, so nothing has to be kept in step with them. Measuring and drawing share
 * one cached text layout.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_root.h"

namespace tob {

namespace {
// The pad's ring: its width, and how far it stands off the button's edge.
constexpr float PAD_RING = 3.0f;
constexpr float PAD_RING_GAP = 4.0f;
}  // namespace

Button::Button(std::string t) : text(std::move(t)) {}

// The first match wins: disabled hides every other state, and pressed hides hover. A press dragged
// off the button stops looking pressed, but a toggle that is on stays so.
Button::DrawMode Button::draw_mode() const {
    if (disabled) return DrawMode::Disabled;
    if ((_held && _held_inside) || (toggle_mode && button_pressed)) return DrawMode::Pressed;
    if (is_hovered() || has_pad_focus()) return DrawMode::Hover;
    return DrawMode::Normal;
}

const StyleBox* Button::_style_for(DrawMode m) const {
    switch (m) {
        case DrawMode::Disabled:
            return get_style("disabled");
        case DrawMode::Pressed:
            return get_style("pressed");
        case DrawMode::Hover:
            return get_style("hover");
        case DrawMode::Normal:
            break;
    }
    return get_style("normal");
}

// The reference points into the cache, so a later call with another text, size or font replaces
// what it refers to. The wrap width of 0 means that lines break only at newlines.
const std::vector<TextLine>& Button::_lines(Font* font, int size) const {
    if (_cache.text != text || _cache.size != size || _cache.font != font)
        _cache = {text, size, font, layout_text(font, text, size, 0.0f)};
    return _cache.lines;
}

// The margins come from the "normal" style whatever the current state, so hovering or pressing
// does not change the minimum size.
glm::vec2 Button::_content_minimum_size() const {
    glm::vec2 m(0.0f);
    if (Font* font = get_font()) {
        int size = get_font_size();
        for (const TextLine& l : _lines(font, size)) {
            m.x = std::max(m.x, l.width);
            m.y += font->line_height(size);
        }
    }
    if (const StyleBox* sb = get_style("normal"))
        m += glm::vec2(sb->content_margin.x + sb->content_margin.z,
                       sb->content_margin.y + sb->content_margin.w);
    return m;
}

void Button::_draw(Canvas& canvas) {
    DrawMode mode = draw_mode();
    Rect2 r = global_rect();
    const StyleBox* sb = _style_for(mode);
    if (sb) canvas.style_box(r, _modulated(*sb));
    if (has_pad_focus()) {
        StyleBox ring;
        ring.border = glm::vec4(PAD_RING);
        ring.border_color = get_color("pad_focus_color", glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
        // The radius grows by the gap, so the ring's corners run around those of the button.
        ring.corner_radius = (sb ? sb->corner_radius : glm::vec4(0.0f)) + PAD_RING_GAP;
        canvas.style_box({r.pos - PAD_RING_GAP, r.size + 2.0f * PAD_RING_GAP}, _modulated(ring));
    }
    Font* font = get_font();
    if (!font || text.empty()) return;
    const StyleBox* margins = sb ? sb : get_style("normal");
    if (margins) {
        glm::vec4 m = margins->content_margin;
        r = {r.pos + glm::vec2(m.x, m.y),
             glm::max(r.size - glm::vec2(m.x + m.z, m.y + m.w), glm::vec2(0.0f))};
    }
    // Each state's colour falls back to the plain font colour when the theme has none; disabled
    // falls back to that colour with an alpha of 0.5.
    glm::vec4 color = get_color("font_color", glm::vec4(1.0f));
    if (mode == DrawMode::Hover) color = get_color("font_hover_color", color);
    if (mode == DrawMode::Pressed) color = get_color("font_pressed_color", color);
    if (mode == DrawMode::Disabled)
        color = get_color("font_disabled_color", glm::vec4(color.r, color.g, color.b, 0.5f));
    int size = get_font_size();
    draw_text_block(canvas, font, _lines(font, size), size, r, alignment, VAlign::Center, _modulated(color),
                    int(get_constant("outline_size")),
                    _modulated(get_color("font_outline_color", glm::vec4(0, 0, 0, 1))));
}

bool Button::has_pad_focus() const {
    const UiLayer* l = _layer();
    return l && l->pad_focus() == this;
}

void Button::activate() {
    if (disabled) return;
    if (toggle_mode) {
        // The state flips before the signals, so listeners already see the new value; `toggled`
        // comes before `pressed`.
        button_pressed = !button_pressed;
        toggled.emit(button_pressed);
    }
    pressed.emit();
}

bool Button::_gui_input(const UiEvent& e) {
    using T = InputEvent::Type;
    const InputEvent& src = *e.source;
    bool left = src.button == PointerButton::Left;
    if (e.type == T::MouseDown && left) {
        // A disabled button still consumes the press, but never becomes held, so the release does
        // nothing.
        if (disabled) return true;
        _held = true;
        _held_inside = true;
        return true;
    }
    // Motion counts only while held. Dragging off and back on again restores the pressed look, and
    // only the place of release decides whether it is a click.
    if (e.type == T::MouseMotion && _held) {
        _held_inside = Rect2{{0, 0}, size()}.contains(e.local);
        return true;
    }
    if (e.type == T::MouseUp && left && _held) {
        bool inside = Rect2{{0, 0}, size()}.contains(e.local);
        // The hold is cleared before activate(), so listeners find the button already released.
        _held = false;
        _held_inside = false;
        if (inside) activate();
        return true;
    }
    return false;
}

}  // namespace tob
