#pragma once
#include "engine/ui/control.h"

namespace tob {

// A scroll area over its first visible child, vertical only: the child is as wide as the area and
// at least as tall; what does not fit is clipped and reached with the wheel or by dragging, also
// when the drag starts on a button inside. A thin bar on the right shows where the view is.
// Colour "scroll_bar_color".
class ScrollContainer : public Control {
  public:
    ScrollContainer();

    static constexpr float WHEEL_STEP = 60.0f;
    // How far a press on a child moves before it becomes a scroll drag.
    static constexpr float DRAG_THRESHOLD = 12.0f;

    float scroll_vertical() const { return _scroll; }
    void set_scroll_vertical(float v);
    // How far the view can move: the content's height beyond the area's.
    float max_scroll() const;

    std::string_view theme_type() const override { return "ScrollContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;
    void _draw_over(Canvas& canvas) override;
    bool _gui_input(const UiEvent& e) override;
    bool _take_drag(glm::vec2 press_pos, glm::vec2 pos) override;

  private:
    Control* _content() const;
    float _content_height() const;

    float _scroll = 0.0f;
    bool _dragging = false;
    float _drag_from = 0.0f, _drag_scroll = 0.0f;
};

}  // namespace tob
