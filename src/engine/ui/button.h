#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace tob {

// A push button (or, with toggle_mode, a toggle). Styles "normal", "hover", "pressed", "disabled";
// colours "font_color", "font_hover_color", "font_pressed_color", "font_disabled_color" and
// "pad_focus_color" (the game pad's ring); constants "font_size" and "outline_size". `pressed` fires
// when a press is released over the button.
class Button : public Control {
  public:
    explicit Button(std::string text = {});

    std::string text;
    bool disabled = false;
    bool toggle_mode = false;
    // The toggle state in toggle mode; set it directly to change it without a signal.
    bool button_pressed = false;
    HAlign alignment = HAlign::Center;

    Signal<> pressed;
    Signal<bool> toggled;

    // What a click does (a game pad's A on the picked button): flips a toggle, raises `pressed`.
    void activate();
    // Picked by a game pad: drawn hovered, with a ring around it.
    bool has_pad_focus() const;

    enum class DrawMode : uint8_t { Normal, Hover, Pressed, Disabled };
    DrawMode draw_mode() const;

    std::string_view theme_type() const override { return "Button"; }

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    bool _gui_input(const UiEvent& e) override;
    void _pointer_cancelled() override { _held = _held_inside = false; }

  private:
    const StyleBox* _style_for(DrawMode m) const;
    // The text's lines, laid out again only when the text, size or font changes.
    const std::vector<TextLine>& _lines(Font* font, int size) const;
    bool _held = false;
    bool _held_inside = false;
    struct Cache {
        std::string text;
        int size = -1;
        Font* font = nullptr;
        std::vector<TextLine> lines;
    };
    mutable Cache _cache;
};

}  // namespace tob
