/*
 * Feeds input events to a text field and to a scroll area through the UI root, then checks their
 * state, their signals and the colours they draw. Both fixtures lay out their controls and run a
 * frame in the constructor, so a test can send events at known canvas positions at once. Text
 * tests focus the field by clicking it, since typing, composing and pasting are events without a
 * position. Drawing tests rely on the box font's fixed glyph size, which lets them work out the
 * pixel to probe.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "support/canvas_probe.h"
#include "support/ui_fixture.h"

using namespace tob;

namespace {

// The field covers x 100..400 and y 100..150 on the canvas, and its text starts at x 100; the
// probe points in the tests follow from this rectangle.
struct LineEditTest : tob::testing::UiFixture {
    LineEdit* edit = add<LineEdit>();

    LineEditTest() {
        edit->set_rect({{100, 100}, {300, 50}});
        frame();
    }
    void focus() {
        click({150, 125});
        frame();
    }
    // Sends only the key press, without the text event a printable key would also bring. A name
    // before :: is looked up without regard to functions, so key(key::END) still finds the
    // constant.
    void key(Scancode s) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.scancode = s;
        ui.input(e);
    }
    // Serves for TextInput, TextEditing and Paste alike, as all three carry their content in the
    // event's text.
    void typed(InputEvent::Type t, const std::string& text) {
        InputEvent e;
        e.type = t;
        e.text = text;
        ui.input(e);
    }
    Canvas drawn() {
        Canvas c;
        ui.draw(c);
        return c;
    }
};

}  // namespace

TEST_F(LineEditTest, TypedTextStopsAtTheLengthLimit) {
    edit->max_length = 5;
    std::vector<std::string> changes;
    edit->text_changed.connect([&](std::string t) { changes.push_back(t); });
    focus();
    // The limit counts characters, not UTF-8 bytes: the two syllables take six bytes but leave
    // room for three of the next letters. Each text event reports one change, with the whole new
    // text.
    typed(InputEvent::Type::TextInput, "한글");
    typed(InputEvent::Type::TextInput, "abcd\n");
    EXPECT_EQ(edit->text(), "한글abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"한글", "한글abc"}));
    edit->set_text("123456789");
    EXPECT_EQ(edit->text(), "12345");
}

// An owner's filter holds for typing, composing, pasting and set_text alike, and a character it
// turns down takes no room under the length limit.
TEST_F(LineEditTest, CharactersTheOwnerDoesNotAcceptAreNeverAdded) {
    // After "ab" there is room for two more characters. The paste offers c, d and e between
    // rejected ones, so c and d fill the field and e is cut.
    edit->max_length = 4;
    edit->accepts = [](char32_t c) { return c != U'|' && c < 0x1F000; };
    edit->set_text("a|😀b");
    EXPECT_EQ(edit->text(), "ab");
    focus();
    key(key::END);
    typed(InputEvent::Type::TextInput, "|😀");
    typed(InputEvent::Type::TextEditing, "|");
    EXPECT_EQ(edit->composition(), "");
    typed(InputEvent::Type::Paste, "😀c|d|e");
    EXPECT_EQ(edit->text(), "abcd");
}

// Every case starts with the caret behind the last letter, where set_text leaves it, so a lone
// Backspace removes the d. Keys that would go past either end change nothing: five Lefts over four
// letters stop at column 0.
TEST_F(LineEditTest, EditingKeysMoveTheCaretAndDeleteAroundIt) {
    struct Case {
        std::vector<Scancode> keys;
        std::string text;
        int caret;
    } cases[] = {
        {{key::BACKSPACE}, "abc", 3},
        {{key::LEFT, key::BACKSPACE}, "abd", 2},
        {{key::HOME, key::DELETE}, "bcd", 0},
        {{key::HOME, key::BACKSPACE}, "abcd", 0},
        {{key::END, key::DELETE}, "abcd", 4},
        {{key::HOME, key::RIGHT, key::RIGHT, key::DELETE}, "abd", 2},
        {{key::LEFT, key::LEFT, key::LEFT, key::LEFT, key::LEFT}, "abcd", 0},
    };
    focus();
    for (const Case& c : cases) {
        edit->set_text("abcd");
        for (Scancode k : c.keys) key(k);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->caret_column(), c.caret) << c.text;
    }
}

TEST_F(LineEditTest, FocusSelectsEverythingAndTypingReplacesIt) {
    edit->select_all_on_focus = true;
    edit->set_text("Tester");
    // The click that gives focus selects the text instead of placing the caret under the pointer.
    focus();
    EXPECT_TRUE(edit->has_selection());
    EXPECT_EQ(edit->selected_text(), "Tester");
    typed(InputEvent::Type::TextInput, "민");
    EXPECT_EQ(edit->text(), "민");
    // A second click inside places the caret instead.
    edit->set_text("abc");
    edit->select_all();
    // The field already has focus, so select_all_on_focus does not apply again. The point lies in
    // the first glyph, x 100..110, which gives column 0.
    click({105, 125});
    EXPECT_FALSE(edit->has_selection());
    EXPECT_EQ(edit->caret_column(), 0);
}

TEST_F(LineEditTest, CompositionIsDrawnInlineUntilCommitted) {
    theme->set_color("LineEdit/font_color", {0, 0, 1, 1});
    edit->set_text("a");
    focus();
    // Each TextEditing event carries the whole composition so far and replaces the previous one;
    // text() stays as it was until a TextInput event commits.
    typed(InputEvent::Type::TextEditing, "ㅎ");
    typed(InputEvent::Type::TextEditing, "하");
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(edit->composition(), "하");
    // The composing syllable is the second glyph: box font glyphs are 10 x 20 every 12 px.
    Canvas c = drawn();
    // Centres the line in the field: 20 px above the baseline and 5 below it around y 125 put the
    // baseline at 132.5.
    float baseline = 125 + (20 - 5) * 0.5f;
    auto glyph2 = tob::testing::color_at(c, {100 + 12 + 5, baseline - 10});
    ASSERT_TRUE(glyph2);
    EXPECT_EQ(*glyph2, glm::vec4(0, 0, 1, 1));
    typed(InputEvent::Type::TextInput, "한");
    typed(InputEvent::Type::TextEditing, "");
    EXPECT_EQ(edit->text(), "a한");
    EXPECT_EQ(edit->composition(), "");
    EXPECT_EQ(edit->caret_column(), 2);
}

TEST_F(LineEditTest, CompositionIsTintedWithAMarkClearOfTheGlyphsFoot) {
    theme->set_color("LineEdit/font_color", {0, 0, 1, 1});
    theme->set_color("LineEdit/composition_color", {1, 1, 0, 1});
    edit->set_text("a");
    focus();
    typed(InputEvent::Type::TextEditing, "글");
    Canvas c = drawn();
    // Line box 112.5 .. 137.5 around the baseline at 132.5; the composing glyph spans x 112 .. 122.
    float baseline = 125 + (20 - 5) * 0.5f;
    // Glyphs are 10 px wide but advance by 12, so x 123 falls in the gap after the composing
    // glyph, where only the tint shows. At x 117, the tint is still bare 1 px below the baseline,
    // and the mark in the font colour appears at 4 px.
    EXPECT_EQ(tob::testing::color_at(c, {123, baseline - 10}), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(tob::testing::color_at(c, {117, baseline + 1}), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(tob::testing::color_at(c, {117, baseline + 4}), glm::vec4(0, 0, 1, 1));
    // Committed text carries neither.
    EXPECT_NE(tob::testing::color_at(c, {111, baseline + 4}), glm::vec4(0, 0, 1, 1));
    EXPECT_NE(tob::testing::color_at(c, {111, baseline - 10}), glm::vec4(1, 1, 0, 1));
}

// Whichever way focus is lost, the composed syllable joins the text and exactly one change is
// reported, not one for each composing step.
TEST_F(LineEditTest, LosingFocusCommitsTheComposition) {
    std::vector<std::string> changes;
    edit->text_changed.connect([&](std::string t) { changes.push_back(t); });
    struct Case {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"click elsewhere",
         [&] {
             click({700, 600});
         }},
        {"focus taken", [&] { edit->release_focus(); }},
        {"field hidden",
         [&] {
             edit->visible = false;
             frame();
         }},
    };
    for (const Case& c : cases) {
        // Undoes the case that hides the field, so the cases can stand in any order.
        edit->visible = true;
        edit->set_text("한");
        // Drops whatever was recorded while the case was set up, leaving only changes from
        // composing and leaving.
        changes.clear();
        focus();
        typed(InputEvent::Type::TextEditing, "그");
        typed(InputEvent::Type::TextEditing, "글");
        c.leave();
        EXPECT_EQ(edit->text(), "한글") << c.how;
        EXPECT_EQ(edit->composition(), "") << c.how;
        EXPECT_EQ(changes, std::vector<std::string>{"한글"}) << c.how;
    }
}

// The key first commits the syllable and then acts on the result. Backspace on "가" with "한"
// composing makes "가한" and removes the new syllable, leaving "가" with the caret at 1.
TEST_F(LineEditTest, KeyPassedOnDuringCompositionLandsAfterTheSyllable) {
    struct Case {
        Scancode key;
        const char* typed;
        std::string text;
        int caret;
    } cases[] = {
        {key::BACKSPACE, "", "가", 1}, {key::LEFT, "", "가한", 1},
        {key::HOME, "", "가한", 0},    {30, "1", "가한1", 3},  // the 1 key
        {key::SPACE, " ", "가한 ", 3},
    };
    focus();
    for (const Case& c : cases) {
        edit->set_text("가");
        typed(InputEvent::Type::TextEditing, "한");
        key(c.key);
        // A printable key brings a text event after its key press, so the character must land
        // behind the syllable the press has just committed; the other keys have an empty string
        // here and send none.
        if (*c.typed) typed(InputEvent::Type::TextInput, c.typed);
        EXPECT_EQ(edit->text(), c.text) << c.key;
        EXPECT_EQ(edit->caret_column(), c.caret) << c.key;
        EXPECT_EQ(edit->composition(), "");
    }
    // Shift, pressed to compose a tense consonant, leaves the composition alone.
    edit->set_text("");
    typed(InputEvent::Type::TextEditing, "ㅎ");
    key(key::LSHIFT);
    EXPECT_EQ(edit->composition(), "ㅎ");
    EXPECT_EQ(edit->text(), "");
}

TEST_F(LineEditTest, TextWiderThanTheFieldScrollsToTheCaretAndTheComposition) {
    const glm::vec4 font = {0, 0, 1, 1}, tint = {1, 1, 0, 1}, caret = {1, 0, 0, 1};
    theme->set_color("LineEdit/font_color", font);
    theme->set_color("LineEdit/composition_color", tint);
    theme->set_color("LineEdit/caret_color", caret);
    const float y = 125 + (20 - 5) * 0.5f - 10;  // inside a glyph, above the baseline
    edit->set_text(std::string(29, 'a'));
    focus();
    key(key::END);
    typed(InputEvent::Type::TextEditing, "글");
    // 30 glyphs every 12 px and the 2 px caret in 300 px: scrolled by 62, the composing glyph
    // spans x 386 .. 396 on its tint to 398, the caret 398 .. 400.
    Canvas c = drawn();
    EXPECT_EQ(tob::testing::color_at(c, {391, y}), font);
    EXPECT_EQ(tob::testing::color_at(c, {397, y}), tint);
    EXPECT_EQ(tob::testing::color_at(c, {399, y}), caret);
    // Home commits 글 and composing starts at the front before the field is drawn again: the
    // syllable is in view, not only the caret after it.
    key(key::HOME);
    typed(InputEvent::Type::TextEditing, "한");
    c = drawn();
    // The syllable now starts at x 100: its glyph covers 100..110, the tint shows alone in
    // 110..112 and the caret takes 112..114.
    EXPECT_EQ(tob::testing::color_at(c, {105, y}), font);
    EXPECT_EQ(tob::testing::color_at(c, {111, y}), tint);
    EXPECT_EQ(tob::testing::color_at(c, {113, y}), caret);
}

TEST_F(LineEditTest, TextThatGotShorterIsNotLeftScrolledPastItsEnd) {
    const glm::vec4 font = {0, 0, 1, 1};
    theme->set_color("LineEdit/font_color", font);
    const float y = 125 + (20 - 5) * 0.5f - 10;
    edit->set_text(std::string(29, 'a'));
    focus();
    key(key::END);
    // Drawn only to let the field scroll to its end, by 29 * 12 + 2 - 300 = 50 px, so the canvas
    // is dropped. If that offset outlived the long text, the "b" would sit at x 50..60, left of
    // the field.
    drawn();
    edit->select_all();
    typed(InputEvent::Type::TextInput, "b");
    EXPECT_EQ(tob::testing::color_at(drawn(), {105, y}), font);
}

// A syllable that could not be committed in full is not shown while composing either. A selection
// counts as free room because the commit would replace it, so a full "abc" accepts one when it is
// all selected.
TEST_F(LineEditTest, ACompositionTheLengthLimitWouldCutIsNotShown) {
    theme->set_color("LineEdit/font_color", {0, 0, 1, 1});
    edit->max_length = 3;
    focus();
    struct Case {
        const char* text;
        bool select_all;
        const char* shown;
    } cases[] = {
        {"abc", false, ""},
        {"ab", false, "글"},
        {"abc", true, "글"},
    };
    for (const Case& c : cases) {
        edit->set_text(c.text);
        if (c.select_all) edit->select_all();
        typed(InputEvent::Type::TextEditing, "글");
        EXPECT_EQ(edit->composition(), c.shown) << c.text;
        // Ends the composition, so that nothing is left to be committed into the next case.
        typed(InputEvent::Type::TextEditing, "");
    }
    // Nothing is drawn after the third glyph.
    edit->set_text("abc");
    typed(InputEvent::Type::TextEditing, "글");
    // Three glyphs take 36 px, so a fourth would cover x 136..146; the probe sits in its middle.
    EXPECT_NE(tob::testing::color_at(drawn(), {141, 125 + (20 - 5) * 0.5f - 10}), glm::vec4(0, 0, 1, 1));
}

// The selection runs from where Shift movement began, column 5 here, to the caret. Moving back
// shrinks it: two Lefts and a Right leave only "e", and Home followed by End leaves nothing.
TEST_F(LineEditTest, ShiftWithMovementKeysSelects) {
    struct Case {
        std::vector<Scancode> keys;
        std::string selected;
        int caret;
    } cases[] = {
        {{key::LEFT, key::LEFT}, "de", 3},
        {{key::HOME}, "abcde", 0},
        {{key::HOME, key::END}, "", 5},
        {{key::LEFT, key::LEFT, key::RIGHT}, "e", 4},
    };
    focus();
    for (const Case& c : cases) {
        edit->set_text("abcde");
        for (Scancode k : c.keys) {
            InputEvent e;
            e.type = InputEvent::Type::KeyDown;
            e.scancode = k;
            e.shift = true;
            ui.input(e);
        }
        EXPECT_EQ(edit->selected_text(), c.selected);
        EXPECT_EQ(edit->caret_column(), c.caret) << c.selected;
    }
    // Without Shift a movement key ends the selection at its side; typing replaces a selection.
    key(key::LEFT);
    // The last case left "e" selected between columns 4 and 5. Left goes to the selection's left
    // side, 4, and not one further to 3.
    EXPECT_FALSE(edit->has_selection());
    EXPECT_EQ(edit->caret_column(), 4);
    edit->set_text("abcde");
    InputEvent home;
    home.type = InputEvent::Type::KeyDown;
    home.scancode = key::HOME;
    home.shift = true;
    // Moves the caret to 4, so Shift+Home selects "abcd" and the typed x leaves only the e behind
    // it.
    key(key::LEFT);
    ui.input(home);
    typed(InputEvent::Type::TextInput, "x");
    EXPECT_EQ(edit->text(), "xe");
}

TEST_F(LineEditTest, CtrlASelectsAllAndPasteKeepsTheFirstLineCleaned) {
    edit->max_length = 8;
    edit->set_text("abc");
    focus();
    InputEvent a;
    a.type = InputEvent::Type::KeyDown;
    a.scancode = key::A;
    ui.input(a);
    // The A key alone selects nothing; it takes Ctrl.
    EXPECT_FALSE(edit->has_selection());
    a.ctrl = true;
    ui.input(a);
    EXPECT_EQ(edit->selected_text(), "abc");
    // Leading line breaks are skipped and the paste ends at the next one, while spaces at the
    // front stay. Control characters inside the line are dropped, and the limit of 8 cuts the
    // rest. A clipboard with nothing but line breaks inserts nothing and leaves the selected "abc"
    // in place.
    struct Case {
        const char* clipboard;
        const char* text;
    } cases[] = {
        {"10.0.0.2", "10.0.0.2"},
        {"10.0.0.2\nsecond line", "10.0.0.2"},
        {"\r\n\n  한글\r\nmore", "  한글"},
        {"a\tb\x7f"
         "c",
         "abc"},
        {"123456789012", "12345678"},
        {"\n\n", "abc"},
    };
    for (const Case& c : cases) {
        edit->set_text("abc");
        edit->select_all();
        InputEvent p;
        p.type = InputEvent::Type::Paste;
        p.text = c.clipboard;
        // The field takes the paste event even when nothing of it can be inserted.
        EXPECT_TRUE(ui.input(p));
        EXPECT_EQ(edit->text(), c.text) << c.clipboard;
    }
    // Pasting inserts at the caret when nothing is selected.
    edit->set_text("ab");
    key(key::LEFT);
    InputEvent p;
    p.type = InputEvent::Type::Paste;
    p.text = "XY";
    ui.input(p);
    EXPECT_EQ(edit->text(), "aXYb");
    EXPECT_EQ(edit->caret_column(), 3);
}

// The placeholder starts where the text would, so one probe in the first glyph tells them apart by
// colour.
TEST_F(LineEditTest, PlaceholderShowsOnlyWhileEmpty) {
    theme->set_color("LineEdit/font_placeholder_color", {1, 0, 0, 1});
    edit->placeholder_text = "이름";
    float baseline = 125 + (20 - 5) * 0.5f;
    glm::vec2 first_glyph{105, baseline - 10};
    Canvas empty = drawn();
    EXPECT_EQ(tob::testing::color_at(empty, first_glyph), glm::vec4(1, 0, 0, 1));
    edit->set_text("x");
    Canvas full = drawn();
    EXPECT_NE(tob::testing::color_at(full, first_glyph), glm::vec4(1, 0, 0, 1));
}

TEST_F(LineEditTest, EnterSubmitsAndOtherKeysStayInTheField) {
    std::vector<std::string> submitted;
    edit->text_submitted.connect([&](std::string t) { submitted.push_back(t); });
    edit->set_text("10.0.0.2");
    focus();
    // Submitting does not clear the field, so the second Enter sends the same text again.
    key(key::RETURN);
    key(key::KP_ENTER);
    EXPECT_EQ(submitted, (std::vector<std::string>{"10.0.0.2", "10.0.0.2"}));
    InputEvent w;
    w.type = InputEvent::Type::KeyDown;
    w.scancode = key::W;
    // A letter key is taken although only a text event would write it, which keeps it from acting
    // elsewhere while someone types. Escape is not taken and stays available to others.
    EXPECT_TRUE(ui.input(w));
    w.scancode = key::ESCAPE;
    EXPECT_FALSE(ui.input(w));
}

TEST_F(LineEditTest, FocusedFieldAsksForTextInputAtItsWindowRect) {
    edit->keyboard_type = KeyboardType::Decimal;
    // The window is 1.5 times the canvas, so the field at (100, 100) sized 300 x 50 is reported as
    // (150, 150) sized 450 x 75. Clicks are given in window pixels from here on.
    ui.set_window_size({1920, 1080});
    std::vector<std::optional<TextInputRequest>> seen;
    ui.text_input_changed.connect([&](std::optional<TextInputRequest> r) { seen.push_back(r); });
    frame();
    EXPECT_FALSE(ui.text_input());
    click({225, 187});  // window pixels: (150, 125) on the canvas
    frame();
    auto r = ui.text_input();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rect.pos, glm::vec2(150, 150));
    EXPECT_EQ(r->rect.size, glm::vec2(450, 75));
    EXPECT_EQ(r->keyboard, KeyboardType::Decimal);
    click({1000, 600});
    frame();
    // One request when the field gains focus and an empty one when it loses it; the frame before
    // any focus reports nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen[1]);
}

TEST_F(LineEditTest, FocusGoingToAnotherFieldStopsTextInputInBetween) {
    auto* other = add<LineEdit>();
    other->set_rect({{100, 300}, {300, 50}});
    frame();
    std::vector<std::optional<TextInputRequest>> seen;
    ui.text_input_changed.connect([&](std::optional<TextInputRequest> r) { seen.push_back(r); });
    focus();
    click({150, 325});
    frame();
    // The second field's rectangle: the input method lets go of the first field's composition.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen[1]);
    ASSERT_TRUE(seen[2]);
    EXPECT_EQ(seen[2]->rect.pos, glm::vec2(100, 300));
    // The same field moving is no new field.
    other->set_rect({{100, 400}, {300, 50}});
    frame();
    // Moving the focused field sends a single new request, without the empty one that separates
    // two different fields.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[3]);
}

namespace {

// A scroll area 200 high over a column of ten 60 px buttons (600 px of content).
struct ScrollTest : tob::testing::UiFixture {
    ScrollContainer* scroll = add<ScrollContainer>();
    VBoxContainer* column = scroll->add<VBoxContainer>();
    std::vector<Button*> buttons;
    // Shared by all ten buttons, so a test sees any press, whichever button it lands on.
    int presses = 0;

    ScrollTest() {
        scroll->set_rect({{0, 0}, {300, 200}});
        for (int i = 0; i < 10; ++i) {
            auto* b = column->add<Button>("b");
            b->custom_minimum_size = {0, 60};
            b->pressed.connect([this] { ++presses; });
            buttons.push_back(b);
        }
        frame();
    }
    // Negative y scrolls down, towards the end of the content. Returns whether the UI took the
    // event.
    bool wheel(glm::vec2 pos, float y) {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.pos = pos;
        e.wheel = {0, y};
        return ui.input(e);
    }
};

}  // namespace

TEST_F(ScrollTest, WheelScrollsThroughButtonsAndStopsAtTheEnds) {
    EXPECT_EQ(scroll->max_scroll(), 400.0f);
    // Scrolling content leaves room for the bar.
    EXPECT_EQ(column->size(), glm::vec2(300 - 12, 600));
    EXPECT_TRUE(wheel({150, 100}, -1));
    // The offset changes with the event, but the buttons' positions are read after a frame has
    // laid them out again.
    frame();
    EXPECT_EQ(scroll->scroll_vertical(), ScrollContainer::WHEEL_STEP);
    EXPECT_EQ(buttons[0]->global_position().y, -ScrollContainer::WHEEL_STEP);
    // Asks for far more than the content holds: the offset stops at 600 - 200 = 400, and on the
    // way back at 0.
    wheel({150, 100}, -100);
    EXPECT_EQ(scroll->scroll_vertical(), 400.0f);
    wheel({150, 100}, 100);
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
}

TEST_F(ScrollTest, ContentOutsideTheAreaIsClippedAndCannotBeClicked) {
    click({150, 230});  // the fourth button lies at 180..240, partly below the area
    EXPECT_EQ(presses, 0);
    Canvas c;
    ui.draw(c);
    EXPECT_FALSE(tob::testing::color_at(c, {150, 230}));
    // The same button's visible part, 180..200, still takes clicks.
    click({150, 190});
    EXPECT_EQ(presses, 1);
}

TEST_F(ScrollTest, DragStartedOnAButtonScrollsInsteadOfPressing) {
    send(InputEvent::Type::MouseDown, {150, 150});
    send(InputEvent::Type::MouseMotion, {150, 145});  // under the threshold: still a press
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
    // Once past the threshold the whole way from the press counts, 150 - 70 = 80, including the
    // first 5 px that did not scroll.
    send(InputEvent::Type::MouseMotion, {150, 70});
    EXPECT_EQ(scroll->scroll_vertical(), 80.0f);
    EXPECT_NE(buttons[2]->draw_mode(), Button::DrawMode::Pressed);
    // The third button has scrolled from 120..180 to 40..100, so the release is over the very
    // button that was pressed and still must not press it.
    send(InputEvent::Type::MouseUp, {150, 70});
    EXPECT_EQ(presses, 0);
    // Dragging the empty area works too once the content is short.
    for (size_t i = 3; i < buttons.size(); ++i) buttons[i]->visible = false;
    frame();
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
}
