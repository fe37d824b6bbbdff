/*
 * Keeps one scroll offset that the wheel, drags and layout all change through
 * set_scroll_vertical(), which clamps it. Layout turns the offset into a negative y for the first
 * visible child, and the bar is placed from the same offset. A drag starts from a press handled
 * here or from one taken over from a child; both record where it began.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

namespace tob {

namespace {
constexpr float BAR_WIDTH = 6.0f;
constexpr float BAR_MARGIN = 3.0f;
}  // namespace

ScrollContainer::ScrollContainer() {
    clip_contents = true;
}

Control* ScrollContainer::_content() const {
    auto kids = _visible_children();
    return kids.empty() ? nullptr : kids.front();
}

float ScrollContainer::_content_height() const {
    Control* c = _content();
    return c ? std::max(c->minimum_size().y, size().y) : 0.0f;
}

float ScrollContainer::max_scroll() const {
    return std::max(0.0f, _content_height() - size().y);
}

void ScrollContainer::set_scroll_vertical(float v) {
    _scroll = std::clamp(v, 0.0f, max_scroll());
}

glm::vec2 ScrollContainer::_content_minimum_size() const {
    Control* c = _content();
    return {c ? c->minimum_size().x : 0.0f, 0.0f};
}

void ScrollContainer::_layout_children() {
    // Clamps again because the content or area may have changed size: offset 300 with content 500
    // in an area of 400 becomes 100.
    set_scroll_vertical(_scroll);
    auto kids = _visible_children();
    // Content that scrolls leaves room for the bar beside it.
    float width = max_scroll() > 0.0f ? std::max(size().x - BAR_WIDTH - 2.0f * BAR_MARGIN, 0.0f) : size().x;
    for (size_t i = 0; i < kids.size(); ++i)
        // Only the first child scrolls; any others are not shown.
        _fit_child(kids[i],
                   i == 0 ? Rect2{{0.0f, -std::round(_scroll)}, {width, _content_height()}} : Rect2{});
}

void ScrollContainer::_draw_over(Canvas& canvas) {
    float content = _content_height();
    if (content <= size().y + 0.5f) return;
    Rect2 r = global_rect();
    float track = r.size.y - 2.0f * BAR_MARGIN;
    float bar = std::max(track * r.size.y / content, 24.0f);
    // The early return leaves max_scroll() above 0.5, so this never divides by zero. With area
    // 300, content 600 and offset 150, the bar is 147 long and sits 73.5 below the top margin.
    float y = r.pos.y + BAR_MARGIN + (track - bar) * (_scroll / max_scroll());
    StyleBox sb;
    sb.bg = get_color("scroll_bar_color", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    sb.corner_radius = glm::vec4(BAR_WIDTH * 0.5f);
    canvas.style_box({{r.pos.x + r.size.x - BAR_WIDTH - BAR_MARGIN, y}, {BAR_WIDTH, bar}}, _modulated(sb));
}

bool ScrollContainer::_gui_input(const UiEvent& e) {
    using T = InputEvent::Type;
    const InputEvent& src = *e.source;
    switch (e.type) {
        case T::Wheel:
            if (max_scroll() <= 0.0f) return false;
            set_scroll_vertical(_scroll - src.wheel.y * WHEEL_STEP);
            return true;
        case T::MouseDown:
            if (src.button != PointerButton::Left) return false;
            _dragging = true;
            _drag_from = e.pos.y;
            _drag_scroll = _scroll;
            return true;
        case T::MouseMotion:
            if (!_dragging) return false;
            // Measured from the drag's start, not the last event: moving up 40 from offset 100
            // gives 140.
            set_scroll_vertical(_drag_scroll - (e.pos.y - _drag_from));
            return true;
        case T::MouseUp:
            if (!_dragging || src.button != PointerButton::Left) return false;
            _dragging = false;
            return true;
        default:
            return false;
    }
}

bool ScrollContainer::_take_drag(glm::vec2 press_pos, glm::vec2 pos) {
    if (max_scroll() <= 0.0f || std::abs(pos.y - press_pos.y) < DRAG_THRESHOLD) return false;
    _dragging = true;
    // Starting at the press point lets the motion that triggered the takeover scroll the distance
    // already moved.
    _drag_from = press_pos.y;
    _drag_scroll = _scroll;
    return true;
}

}  // namespace tob
