/*
 * Edits one line of text held as code points, so that caret, selection and length limit all count
 * characters, and converts to UTF-8 at the edges. Events enter through _gui_input, which changes
 * the text by way of _erase_selection, _insert and _commit_composition; these emit nothing, and
 * the caller reports the finished change once through _edited. The composition stays outside _text
 * until it is committed at the caret. Drawing also settles the sideways scroll, which _column_at
 * later uses to turn a click into a column.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/keys.h"
#include "engine/text/font.h"

namespace tob {

namespace {
// One full on and off cycle: the caret shows during the first half, so setting _blink to 0 makes
// it visible at once.
constexpr double BLINK_PERIOD = 1.0;
constexpr float CARET_WIDTH = 2.0f;
constexpr float COMPOSITION_LINE = 2.0f;
}  // namespace

// Keeps what a one-line field can hold (no line breaks, tabs or other control characters) and what
// its owner accepts.
std::u32string LineEdit::_acceptable(std::u32string_view s) const {
    std::u32string out;
    for (char32_t c : s)
        if (c >= 0x20 && c != 0x7f && (!accepts || accepts(c))) out += c;
    return out;
}

LineEdit::LineEdit(std::string t) {
    focusable = true;
    // Runs while max_length and accepts still have their defaults, so neither of them limits the
    // initial text.
    set_text(t);
    focus_entered.connect(lifetime(), [this] {
        _blink = 0.0;
        if (select_all_on_focus) select_all();
        _select_on_press = select_all_on_focus;
    });
    // Committing here can emit text_changed, so a listener may hear of an edit as the field loses
    // focus.
    focus_exited.connect(lifetime(), [this] {
        if (_commit_composition()) _edited();
        deselect();
    });
}

std::string LineEdit::text() const {
    return utf8_encode(_text);
}

void LineEdit::set_text(std::string_view utf8) {
    _text = _acceptable(utf8_decode(utf8));
    // Cut before the caret is placed, since the caret must never lie beyond the text.
    if (max_length > 0 && int(_text.size()) > max_length) _text.resize(size_t(max_length));
    _caret = int(_text.size());
    deselect();
}

// Leaves the selection alone; callers that want it gone call deselect() as well.
void LineEdit::set_caret_column(int c) {
    _caret = std::clamp(c, 0, int(_text.size()));
    _blink = 0.0;
}

void LineEdit::select_all() {
    _sel_from = 0;
    _sel_to = int(_text.size());
    // With the caret at the end, the start is the fixed end: Shift+Left on "abcd" then leaves 0 to
    // 3 selected.
    _caret = _sel_to;
}

void LineEdit::deselect() {
    _sel_from = _sel_to = 0;
}

std::string LineEdit::selected_text() const {
    return utf8_encode(std::u32string_view(_text).substr(size_t(_sel_from), size_t(_sel_to - _sel_from)));
}

std::string LineEdit::composition() const {
    return utf8_encode(_composition);
}

std::optional<KeyboardType> LineEdit::text_input_wanted() const {
    if (!editable || !has_focus() || !is_visible_in_tree()) return std::nullopt;
    return keyboard_type;
}

void LineEdit::process(double dt) {
    _blink = std::fmod(_blink + dt, BLINK_PERIOD);
}

// Without a "focus" style the field keeps its "normal" look when focused; the result is null if
// neither is found.
const StyleBox* LineEdit::_style() const {
    if (has_focus())
        if (const StyleBox* f = get_style("focus")) return f;
    return get_style("normal");
}

Rect2 LineEdit::_content_rect() const {
    Rect2 r = global_rect();
    if (const StyleBox* sb = _style()) {
        glm::vec4 m = sb->content_margin;
        r.pos += glm::vec2(m.x, m.y);
        r.size = glm::max(r.size - glm::vec2(m.x + m.z, m.y + m.w), glm::vec2(0.0f));
    }
    return r;
}

// Measures with the "normal" style even while focused, so gaining focus does not resize the field.
// At font size 16 the text area asks for a width of 64, with the margins added to that.
glm::vec2 LineEdit::_content_minimum_size() const {
    glm::vec2 m(0.0f);
    if (Font* font = get_font()) {
        int size = get_font_size();
        m = {float(size) * 4.0f, font->line_height(size)};
    }
    if (const StyleBox* sb = get_style("normal"))
        m += glm::vec2(sb->content_margin.x + sb->content_margin.z,
                       sb->content_margin.y + sb->content_margin.w);
    return m;
}

bool LineEdit::_erase_selection() {
    if (!has_selection()) return false;
    _text.erase(size_t(_sel_from), size_t(_sel_to - _sel_from));
    // The caret moves to where the gap closed: erasing 1 to 3 of "hello" leaves "hlo" with the
    // caret at 1.
    _caret = _sel_from;
    deselect();
    return true;
}

void LineEdit::_move_caret(int to, bool extend) {
    to = std::clamp(to, 0, int(_text.size()));
    if (extend) {
        // The fixed end is the one the caret is not on, so a selection must have the caret at one
        // of its ends. From column 2, Shift+Right selects 2 to 3, Shift+Left empties it again, and
        // another Shift+Left selects 1 to 2.
        int anchor = !has_selection() ? _caret : _caret == _sel_from ? _sel_to : _sel_from;
        _sel_from = std::min(anchor, to);
        _sel_to = std::max(anchor, to);
    } else {
        deselect();
    }
    set_caret_column(to);
}

bool LineEdit::_commit_composition() {
    if (_composition.empty()) return false;
    std::u32string c = std::move(_composition);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise the
    // same syllable might be committed twice.
    _composition.clear();
    _insert(c);
    return true;
}

// Filters before measuring the room, so refused characters use none of it: with a limit of 10 and
// 8 characters held, 2 more fit. Callers erase the selection first, which frees its room and puts
// the caret at the gap. The max with 0 keeps text already over the limit from giving a negative
// count, which would turn into a huge size.
void LineEdit::_insert(std::u32string_view s) {
    std::u32string add = _acceptable(s);
    if (max_length > 0) add.resize(std::min(add.size(), size_t(std::max(0, max_length - int(_text.size())))));
    _text.insert(size_t(_caret), add);
    _caret += int(add.size());
}

void LineEdit::_edited() {
    _blink = 0.0;
    text_changed.emit(text());
}

// Finds the column boundary nearest to the point. For a character spanning 10 to 20, a click at 14
// lands before it and one at 16 after it. Each prefix is measured whole, as _draw does, so the
// columns match what is on screen. The composition is not counted, so it must be committed first.
int LineEdit::_column_at(float local_x) const {
    Font* font = get_font();
    if (!font) return int(_text.size());
    int size = get_font_size();
    float x = local_x - (_content_rect().pos.x - global_position().x) + _scroll;
    float prev = 0.0f;
    for (size_t i = 0; i < _text.size(); ++i) {
        float next = font->measure(utf8_encode(std::u32string_view(_text).substr(0, i + 1)), size);
        if (x < (prev + next) * 0.5f) return int(i);
        prev = next;
    }
    return int(_text.size());
}

bool LineEdit::_gui_input(const UiEvent& e) {
    using T = InputEvent::Type;
    // Every event passed in needs a source, although the field in UiEvent defaults to null.
    const InputEvent& src = *e.source;
    switch (e.type) {
        case T::MouseDown:
            if (src.button == PointerButton::Left) {
                // The press that brought focus skips all this, as placing the caret would drop the
                // selection just made. The flag is spent on that press, so the next one places the
                // caret normally.
                if (!_select_on_press) {
                    if (_commit_composition()) _edited();
                    deselect();
                    set_caret_column(_column_at(e.local.x));
                }
                _select_on_press = false;
            }
            return true;
        case T::MouseUp:
        case T::MouseMotion:
        case T::Wheel:
            return true;
        case T::TextInput:
            if (!editable) return true;
            _select_on_press = false;
            _erase_selection();
            // The committed text replaces the composition it came from; left in place, the
            // syllable would show twice.
            _composition.clear();
            _insert(utf8_decode(src.text));
            _edited();
            return true;
        case T::TextEditing:
            if (!editable) return true;
            // Each event carries the whole composition, so it replaces the previous one, and an
            // empty text clears it.
            _composition = _acceptable(utf8_decode(src.text));
            // Starting to compose over a selection replaces it, as typing would.
            if (!_composition.empty() && _erase_selection()) _edited();
            // A syllable the field could not take would vanish at its commit: it is not shown.
            if (max_length > 0 && int(_text.size() + _composition.size()) > max_length) _composition.clear();
            _blink = 0.0;
            return true;
        case T::Paste: {
            if (!editable) return true;
            _select_on_press = false;
            std::u32string pasted = utf8_decode(src.text);
            // Leading line breaks are skipped, so "\n\nab\ncd" pastes "ab". A paste of nothing but
            // breaks returns early and leaves the selection as it was.
            size_t first = pasted.find_first_not_of(U"\r\n");
            if (first == std::u32string::npos) return true;
            pasted = pasted.substr(first, pasted.find_first_of(U"\r\n", first) - first);
            // Committed ahead of the insertion, so the pending syllable ends up before the pasted
            // text.
            _commit_composition();
            _erase_selection();
            _insert(pasted);
            _edited();
            return true;
        }
        case T::KeyUp:
            // Escape is let through on release as on press, so that others can act on it.
            return src.scancode != key::ESCAPE;
        case T::KeyDown:
            return _key_down(src);
        default:
            return false;
    }
}

bool LineEdit::_key_down(const InputEvent& src) {
    _select_on_press = false;
    // A key the input method passes on while composing means it has let go of the syllable.
    if (!key::is_modifier(src.scancode) && _commit_composition()) _edited();
    const bool extend = src.shift;
    switch (src.scancode) {
        case key::ESCAPE:
        case key::TAB:
            return false;
        case key::BACKSPACE:
            if (!editable) break;
            // A selection is removed on its own; the character before the caret goes only when
            // there was none.
            if (!_erase_selection() && _caret > 0) _text.erase(size_t(--_caret), 1);
            _edited();
            break;
        case key::DELETE:
            if (!editable) break;
            if (!_erase_selection() && _caret < int(_text.size())) _text.erase(size_t(_caret), 1);
            _edited();
            break;
        case key::LEFT:
            // Without Shift, an arrow collapses a selection to its edge rather than stepping: with
            // 2 to 5 selected, Left goes to 2 and Right to 5. Steps past either end of the text
            // are clamped in _move_caret.
            _move_caret(has_selection() && !extend ? _sel_from : _caret - 1, extend);
            break;
        case key::RIGHT:
            _move_caret(has_selection() && !extend ? _sel_to : _caret + 1, extend);
            break;
        case key::HOME:
            _move_caret(0, extend);
            break;
        case key::END:
            _move_caret(int(_text.size()), extend);
            break;
        case key::A:
            // A plain A does nothing here, as its character arrives separately as TextInput.
            if (src.ctrl) select_all();
            break;
        case key::RETURN:
        case key::KP_ENTER:
            // Any composition was committed above, so the submitted text includes it.
            text_submitted.emit(text());
            break;
        default:
            break;
    }
    // Every other key is the field's while it has focus, so typing never reaches the game.
    return true;
}

void LineEdit::_scroll_into_view(float from, float to, float text_w, float content_w) {
    // With 100 of room, a caret at 130 scrolls to 32, which leaves its own width visible too. The
    // check on `from` comes second, so when the composition is wider than the field its start
    // wins.
    if (to + CARET_WIDTH - _scroll > content_w) _scroll = to + CARET_WIDTH - content_w;
    if (from < _scroll) _scroll = from;
    // Text that has become shorter is not left scrolled past its end.
    _scroll = std::clamp(_scroll, 0.0f, std::max(text_w + CARET_WIDTH - content_w, 0.0f));
}

void LineEdit::_draw(Canvas& canvas) {
    if (const StyleBox* sb = _style()) canvas.style_box(global_rect(), _modulated(*sb));
    Font* font = get_font();
    if (!font) return;
    int size = get_font_size();
    Rect2 r = _content_rect();
    // Centres ascent plus descent in the content: with height 30, ascent 12 and descent 4 the
    // baseline is 19 down, leaving 7 free above and below.
    float baseline = r.pos.y + (r.size.y + font->ascent(size) - font->descent(size)) * 0.5f;
    float top = baseline - font->ascent(size), height = font->ascent(size) + font->descent(size);
    auto width_of = [&](std::u32string_view s) { return font->measure(utf8_encode(s), size); };

    std::u32string_view before = std::u32string_view(_text).substr(0, size_t(_caret));
    std::u32string_view after = std::u32string_view(_text).substr(size_t(_caret));
    float caret_x = width_of(before) + width_of(_composition);
    // Must come before x0 is computed, as everything below is placed with the new scroll.
    _scroll_into_view(width_of(before), caret_x, caret_x + width_of(after), r.size.x);
    float x0 = r.pos.x - _scroll;

    canvas.push_clip(r);
    if (_text.empty() && _composition.empty()) {
        if (!placeholder_text.empty())
            canvas.text(*font, {r.pos.x, baseline}, placeholder_text, size,
                        _modulated(get_color("font_placeholder_color", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f))));
    } else {
        // Tints are drawn before the text so that the letters stay on top of them.
        if (has_selection()) {
            float a = width_of(std::u32string_view(_text).substr(0, size_t(_sel_from)));
            float b = width_of(std::u32string_view(_text).substr(0, size_t(_sel_to)));
            canvas.rect({{x0 + a, top}, {b - a, height}},
                        _modulated(get_color("selection_color", glm::vec4(0.3f, 0.55f, 1.0f, 0.35f))));
        }
        if (!_composition.empty())
            canvas.rect({{x0 + width_of(before), top}, {width_of(_composition), height}},
                        _modulated(get_color("composition_color", glm::vec4(1.0f, 0.8f, 0.2f, 0.4f))));
        glm::vec4 color = _modulated(get_color("font_color", glm::vec4(0, 0, 0, 1)));
        // The composition is spliced in for display only; _text stays unchanged until the commit.
        std::u32string shown(before);
        shown += _composition;
        shown += after;
        canvas.text(*font, {x0, baseline}, utf8_encode(shown), size, color);
        if (!_composition.empty()) {
            // Hangul's bottom strokes sit on the baseline: the mark stays at the foot of the line.
            float cx = x0 + width_of(before), cw = width_of(_composition);
            canvas.rect({{cx, top + height - COMPOSITION_LINE}, {cw, COMPOSITION_LINE}}, color);
        }
    }
    // Drawn inside the clip, which is why _scroll_into_view reserves CARET_WIDTH at the right
    // edge.
    if (has_focus() && editable && _blink < BLINK_PERIOD * 0.5)
        canvas.rect({{x0 + caret_x, top}, {CARET_WIDTH, height}},
                    _modulated(get_color("caret_color", glm::vec4(0, 0, 0, 1))));
    canvas.pop_clip();
}

}  // namespace tob
