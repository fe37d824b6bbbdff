#pragma once
#include "engine/ui/control.h"

namespace tob {

// Containers place their visible control children themselves; the children's anchors are unused.

enum class BoxAlign : uint8_t { Begin, Center, End };

// Children one after another down (vertical) or across, with the constant "separation" between them;
// children that expand share the spare room by their stretch ratios.
class BoxContainer : public Control {
  public:
    explicit BoxContainer(bool vertical);
    bool vertical;
    BoxAlign alignment = BoxAlign::Begin;
    std::string_view theme_type() const override { return vertical ? "VBoxContainer" : "HBoxContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;
};

class VBoxContainer : public BoxContainer {
  public:
    VBoxContainer() : BoxContainer(true) {}
};

class HBoxContainer : public BoxContainer {
  public:
    HBoxContainer() : BoxContainer(false) {}
};

// Children in rows of `columns` cells; constants "h_separation" and "v_separation". A column (row)
// expands when any of its children expands horizontally (vertically).
class GridContainer : public Control {
  public:
    int columns = 1;
    std::string_view theme_type() const override { return "GridContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;
};

// Each child at its minimum size, centred.
class CenterContainer : public Control {
  public:
    CenterContainer() { mouse_filter = MouseFilter::Pass; }
    std::string_view theme_type() const override { return "CenterContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;
};

// Children inset by the constants "margin_left", "margin_top", "margin_right", "margin_bottom".
class MarginContainer : public Control {
  public:
    MarginContainer() { mouse_filter = MouseFilter::Pass; }
    std::string_view theme_type() const override { return "MarginContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;

  private:
    glm::vec4 _margins() const;
};

// A panel ("panel" style box) that sizes to its children, inset by the style's content margins.
class PanelContainer : public Control {
  public:
    std::string_view theme_type() const override { return "PanelContainer"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _layout_children() override;
    void _draw(Canvas& canvas) override;

  private:
    glm::vec4 _margins() const;
};

}  // namespace tob
