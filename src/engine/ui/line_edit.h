#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace tob {

// A one-line text field. Styles "normal" and "focus"; colours "font_color",
// "font_placeholder_color", "caret_color", "selection_color", "composition_color"; constant
// "font_size".
//
// Committed text arrives as TextInput events; an input method's unfinished composition (a Hangul
// syllable being built) arrives as TextEditing events and is drawn on a tint at the caret until it
// is committed or cleared; one that max_length would cut off is not shown. Text wider than the
// field scrolls sideways to keep the caret and the composition in view. Losing focus, and any key
// the input method passes on while it composes, commits the composition first: readers of text()
// never miss the syllable last typed. Pasted text
// (Paste events) keeps its first line and is cleaned as typed text is. The platform asks
// UiRoot::text_input() whether to show the on-screen keyboard and where to put the candidate window.
class LineEdit : public Control {
  public:
    explicit LineEdit(std::string text = {});

    // Characters (code points) at most; 0 for no limit. Longer text is cut at the limit.
    int max_length = 0;
    // Which characters typing, pasting and set_text() may add; empty for every printable one.
    std::function<bool(char32_t)> accepts;
    std::string placeholder_text;
    bool select_all_on_focus = false;
    bool editable = true;
    KeyboardType keyboard_type = KeyboardType::Default;

    std::string text() const;
    // Replaces the text (cut to max_length), puts the caret at its end and emits no signal.
    void set_text(std::string_view utf8);
    // The caret, in characters from the start.
    int caret_column() const { return _caret; }
    void set_caret_column(int c);
    void select_all();
    void deselect();
    bool has_selection() const { return _sel_from != _sel_to; }
    std::string selected_text() const;
    // The input method's composition not yet committed.
    std::string composition() const;

    // After every edit by the user.
    Signal<std::string> text_changed;
    // Enter or the keypad's Enter.
    Signal<std::string> text_submitted;

    std::string_view theme_type() const override { return "LineEdit"; }
    std::optional<KeyboardType> text_input_wanted() const override;

    void process(double dt) override;

  protected:
    glm::vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    bool _gui_input(const UiEvent& e) override;

  private:
    const StyleBox* _style() const;
    Rect2 _content_rect() const;
    // Removes the selection, if any; true when something was removed.
    bool _erase_selection();
    // Moves the caret; `extend` grows or shrinks the selection from its fixed end instead.
    void _move_caret(int to, bool extend);
    // Turns the composition into text; true when there was one.
    bool _commit_composition();
    bool _key_down(const InputEvent& e);
    void _insert(std::u32string_view s);
    std::u32string _acceptable(std::u32string_view s) const;
    void _edited();
    int _column_at(float local_x) const;
    // Scrolls the text sideways so that `from` .. `to` (the composition and the caret after it)
    // is in view.
    void _scroll_into_view(float from, float to, float text_w, float content_w);

    std::u32string _text;
    std::u32string _composition;
    int _caret = 0;
    int _sel_from = 0, _sel_to = 0;
    float _scroll = 0.0f;
    double _blink = 0.0;
    // Focus just selected everything: the click that gave it keeps the selection.
    bool _select_on_press = false;
};

}  // namespace tob
