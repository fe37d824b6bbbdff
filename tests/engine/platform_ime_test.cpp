#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/composition_guard.h"
#include "engine/platform/ime_keys.h"
#include "engine/platform/keys.h"

using namespace tob;
using T = InputEvent::Type;

namespace {

InputEvent ev(T type, std::string text = {}, Scancode sc = 0) {
    InputEvent e;
    e.type = type;
    e.text = std::move(text);
    e.scancode = sc;
    return e;
}

// The events as one line: "edit:한 text:한 down:30 ...".
std::string line(const std::vector<InputEvent>& events) {
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty()) out += ' ';
        switch (e.type) {
            case T::TextEditing:
                out += "edit:" + e.text;
                break;
            case T::TextInput:
                out += "text:" + e.text;
                break;
            case T::KeyDown:
                out += "down:" + std::to_string(e.scancode);
                break;
            case T::MouseDown:
                out += "click";
                break;
            default:
                out += "other";
                break;
        }
    }
    return out;
}

TEST(CompositionGuard, AnEventThatEndsTheCompositionComesAfterItsCommit) {
    struct Case {
        const char* what;
        std::vector<InputEvent> in;
        const char* out;
        bool reset;
    } cases[] = {
        {"a click", {ev(T::TextEditing, "글"), ev(T::MouseDown)}, "edit:글 text:글 click", true},
        {"a key passed on",
         {ev(T::TextEditing, "한"), ev(T::KeyDown, "", 30), ev(T::TextInput, "1")},
         "edit:한 text:한 down:30 text:1",
         true},
        {"the input method's late commit after a key",
         {ev(T::TextEditing, "한"), ev(T::KeyDown, "", 30), ev(T::TextInput, "1"), ev(T::TextInput, "한"),
          ev(T::TextEditing, "")},
         "edit:한 text:한 down:30 text:1 edit:",
         true},
        {"Shift, for a tense consonant",
         {ev(T::TextEditing, "ㅅ"), ev(T::KeyDown, "", key::LSHIFT)},
         "edit:ㅅ down:225",
         false},
        {"the input method commits first",
         {ev(T::TextEditing, "한"), ev(T::TextInput, "한"), ev(T::TextEditing, ""), ev(T::KeyDown, "", 30)},
         "edit:한 text:한 edit: down:30",
         false},
        {"a syllable typed twice is no late commit",
         {ev(T::TextEditing, "한"), ev(T::TextInput, "한"), ev(T::TextEditing, "ㅎ"),
          ev(T::TextEditing, "한"), ev(T::TextInput, "한")},
         "edit:한 text:한 edit:ㅎ edit:한 text:한",
         false},
    };
    for (const Case& c : cases) {
        CompositionGuard g;
        std::vector<InputEvent> out;
        bool reset = false;
        for (const InputEvent& e : c.in) reset = g.pass(e, out) || reset;
        EXPECT_EQ(line(out), c.out) << c.what;
        EXPECT_EQ(reset, c.reset) << c.what;
    }
}

TEST(CompositionGuard, ACompositionEndedHereDropsTheInputMethodsLateCommit) {
    // The window loses focus while 글 is composing: it is committed at once, and when ibus hands
    // the held syllable over at the next focus it is not typed a second time.
    CompositionGuard g;
    std::vector<InputEvent> out;
    g.pass(ev(T::TextEditing, "글"), out);
    EXPECT_TRUE(g.commit(out));
    EXPECT_FALSE(g.commit(out));
    g.pass(ev(T::TextInput, "글"), out);
    g.pass(ev(T::TextInput, "x"), out);
    EXPECT_EQ(line(out), "edit:글 text:글 text:x");

    // A field that committed by itself as text input stopped: only the input method's copy goes.
    out.clear();
    g.pass(ev(T::TextEditing, "한"), out);
    g.forget();
    g.pass(ev(T::TextInput, "한"), out);
    g.pass(ev(T::TextInput, "한"), out);
    EXPECT_EQ(line(out), "edit:한 text:한");

    // Typing on before any late commit came: nothing is dropped.
    out.clear();
    g.pass(ev(T::TextEditing, "가"), out);
    g.forget();
    g.pass(ev(T::TextEditing, "ㄱ"), out);
    g.pass(ev(T::TextInput, "가"), out);
    EXPECT_EQ(line(out), "edit:가 edit:ㄱ text:가");
}

SDL_Event sdl_key(SDL_Scancode sc, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event sdl_text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, t, sizeof e.text.text - 1);
    return e;
}

SDL_Event sdl_edit(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, t, sizeof e.edit.text - 1);
    return e;
}

RawKey raw(SDL_Scancode sc, const char* text = "", bool down = true) {
    RawKey k;
    k.scancode = sc;
    k.text = text;
    k.down = down;
    return k;
}

std::string line(const std::vector<SDL_Event>& events) {
    std::string out;
    for (const SDL_Event& e : events) {
        if (!out.empty()) out += ' ';
        if (e.type == SDL_KEYDOWN) out += "down:" + std::string(SDL_GetScancodeName(e.key.keysym.scancode));
        if (e.type == SDL_KEYUP) out += "up:" + std::string(SDL_GetScancodeName(e.key.keysym.scancode));
        if (e.type == SDL_TEXTINPUT) out += "text:" + std::string(e.text.text);
        if (e.type == SDL_TEXTEDITING) out += "edit:" + std::string(e.edit.text);
    }
    return out;
}

// Each step: the key as the X server saw it, what SDL made of it, and what the repair gives.
struct Step {
    RawKey key;
    std::vector<SDL_Event> sdl;
    const char* want;
};

void run_steps(const char* what, const std::vector<Step>& steps) {
    ImeKeyRepair repair;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<SDL_Event> events = steps[i].sdl;
        repair.repair(steps[i].key, events);
        EXPECT_EQ(line(events), steps[i].want) << what << ", step " << i;
    }
}

TEST(ImeKeyRepair, KeysIbusHangulForwardsAreDelivered) {
    // What ibus-hangul with its default event forwarding answers in Hangul mode (seen under Xvfb):
    // SDL delivers none of the keys, only the input method's composition and commits.
    run_steps("한12 and BackSpace",
              {
                  {raw(SDL_SCANCODE_G), {sdl_edit("ㅎ")}, "edit:ㅎ"},
                  {raw(SDL_SCANCODE_K), {sdl_edit("하")}, "edit:하"},
                  {raw(SDL_SCANCODE_S), {sdl_edit("한")}, "edit:한"},
                  {raw(SDL_SCANCODE_1, "1"),
                   {sdl_edit(""), sdl_text("한"), sdl_edit(""), sdl_edit("")},
                   "edit: text:한 edit: edit: down:1 text:1"},
                  {raw(SDL_SCANCODE_1, "", false), {}, "up:1"},
                  {raw(SDL_SCANCODE_2, "2"), {sdl_edit(""), sdl_edit("")}, "edit: edit: down:2 text:2"},
                  {raw(SDL_SCANCODE_BACKSPACE), {sdl_edit("")}, "edit: down:Backspace"},
                  {raw(SDL_SCANCODE_BACKSPACE, "", false), {}, "up:Backspace"},
              });
    run_steps("BackSpace inside a syllable is the input method's",
              {
                  {raw(SDL_SCANCODE_G), {sdl_edit("ㅎ")}, "edit:ㅎ"},
                  {raw(SDL_SCANCODE_K), {sdl_edit("하")}, "edit:하"},
                  {raw(SDL_SCANCODE_BACKSPACE), {sdl_edit("ㅎ")}, "edit:ㅎ"},
                  {raw(SDL_SCANCODE_BACKSPACE), {sdl_edit("")}, "edit:"},
                  {raw(SDL_SCANCODE_BACKSPACE, "", false), {}, ""},
                  {raw(SDL_SCANCODE_BACKSPACE), {sdl_edit("")}, "edit: down:Backspace"},
              });
    run_steps(
        "a syllable ended by the next consonant",
        {
            {raw(SDL_SCANCODE_S), {sdl_edit("한")}, "edit:한"},
            {raw(SDL_SCANCODE_R), {sdl_edit(""), sdl_text("한"), sdl_edit("ㄱ")}, "edit: text:한 edit:ㄱ"},
        });
    RawKey hangul = raw(SDL_SCANCODE_LANG1);
    hangul.ime_switch = true;
    RawKey shift_space = raw(SDL_SCANCODE_SPACE, " ");
    shift_space.ime_switch = true;
    run_steps("mode switches and modifiers stay the input method's",
              {
                  {hangul, {sdl_edit("")}, "edit:"},
                  {shift_space, {sdl_edit("")}, "edit:"},
                  {raw(SDL_SCANCODE_LCTRL), {}, ""},
                  {raw(SDL_SCANCODE_UNKNOWN), {}, ""},
              });
    run_steps("an XIM input method says nothing of what it takes",
              {
                  {raw(SDL_SCANCODE_G, "g"), {}, ""},
                  {raw(SDL_SCANCODE_G, "", false), {}, ""},
                  {raw(SDL_SCANCODE_1, "1"), {sdl_key(SDL_SCANCODE_1), sdl_text("1")}, "down:1 text:1"},
              });
}

TEST(ImeKeyRepair, TheInputMethodsCommitComesBeforeTheKeyItPassedOn) {
    // fcitx5-hangul passes the digit on; SDL queues the digit before the commit it caused.
    run_steps("fcitx5",
              {
                  {raw(SDL_SCANCODE_S), {sdl_edit("한")}, "edit:한"},
                  {raw(SDL_SCANCODE_1, "1"),
                   {sdl_key(SDL_SCANCODE_1), sdl_text("1"), sdl_text("한"), sdl_edit("")},
                   "text:한 edit: down:1 text:1"},
                  {raw(SDL_SCANCODE_1, "", false), {sdl_key(SDL_SCANCODE_1, false)}, "up:1"},
                  {raw(SDL_SCANCODE_G, "g"), {sdl_key(SDL_SCANCODE_G), sdl_text("g")}, "down:G text:g"},
              });
}

TEST(ImeKeyRepair, ACommitAfterAKeyThatTypesNothingIsNotTheKeysText) {
    // fcitx5-hangul commits the syllable an arrow key, Home or End ends and passes the key on; SDL
    // queues the commit right after the key (seen under Xvfb). The syllable belongs before the
    // caret moves.
    run_steps("한글, Left, 1",
              {
                  {raw(SDL_SCANCODE_F), {sdl_edit("글")}, "edit:글"},
                  {raw(SDL_SCANCODE_LEFT),
                   {sdl_key(SDL_SCANCODE_LEFT), sdl_text("글"), sdl_edit("")},
                   "text:글 edit: down:Left"},
                  {raw(SDL_SCANCODE_LEFT, "", false), {sdl_key(SDL_SCANCODE_LEFT, false)}, "up:Left"},
                  {raw(SDL_SCANCODE_1, "1"),
                   {sdl_key(SDL_SCANCODE_1), sdl_text("1"), sdl_edit("")},
                   "edit: down:1 text:1"},
              });
    run_steps("한, Home", {
                              {raw(SDL_SCANCODE_S), {sdl_edit("한")}, "edit:한"},
                              {raw(SDL_SCANCODE_HOME),
                               {sdl_key(SDL_SCANCODE_HOME), sdl_text("한"), sdl_edit("")},
                               "text:한 edit: down:Home"},
                          });
}

TEST(ImeKeyRepair, TheFirstKeyAfterAClickThatEndedTheCompositionIsDelivered) {
    // ibus-hangul with 글 composing: a click ends it, the game resets the input method, which
    // answers in a pump without a key; End and 1 that follow are claimed and forwarded (seen
    // under Xvfb).
    const std::vector<Step> composing = {
        {raw(SDL_SCANCODE_M), {sdl_edit("그")}, "edit:그"},
        {raw(SDL_SCANCODE_F), {sdl_edit("글")}, "edit:글"},
    };
    ImeKeyRepair repair;
    for (const Step& s : composing) {
        std::vector<SDL_Event> events = s.sdl;
        repair.repair(s.key, events);
    }
    repair.observe({sdl_edit(""), sdl_text("글"), sdl_edit(""), sdl_edit("")});
    std::vector<SDL_Event> end = {sdl_edit(""), sdl_edit("")};
    repair.repair(raw(SDL_SCANCODE_END), end);
    EXPECT_EQ(line(end), "edit: edit: down:End");

    // Text input stopped (the join dialog's address field takes the focus) before the input
    // method said anything.
    ImeKeyRepair stopped;
    for (const Step& s : composing) {
        std::vector<SDL_Event> events = s.sdl;
        stopped.repair(s.key, events);
    }
    stopped.forget_composition();
    std::vector<SDL_Event> one = {sdl_edit(""), sdl_edit("")};
    stopped.repair(raw(SDL_SCANCODE_1, "1"), one);
    EXPECT_EQ(line(one), "edit: edit: down:1 text:1");
}

TEST(ImeKeyRepair, AnswersAtTheEndOfAPumpOfSeveralKeysGoWithTheLastPress) {
    // Keys typed quickly reach the display while SDL is busy with the one before, and SDL reads
    // them in the same pump; ibus-hangul's answers come after every key of it, here after an event
    // that is no key (seen under Xvfb).
    auto key = [](SDL_Scancode sc, const char* text, bool down) {
        return std::optional<RawKey>(raw(sc, text, down));
    };
    struct Case {
        const char* what;
        std::vector<Dispatched> pump;
        const char* want;
    } cases[] = {
        {"End pressed and let go",
         {{{}, {}},
          {key(SDL_SCANCODE_END, "", true), {}},
          {key(SDL_SCANCODE_END, "", false), {}},
          {{}, {sdl_edit(""), sdl_edit("")}}},
         "edit: edit: down:End up:End"},
        {"1 pressed and let go",
         {{{}, {}},
          {key(SDL_SCANCODE_1, "1", true), {}},
          {key(SDL_SCANCODE_1, "1", false), {}},
          {{}, {sdl_edit(""), sdl_edit("")}}},
         "edit: edit: down:1 text:1 up:1"},
        {"the last jamo let go and End pressed while 글 was composing",
         {{{}, {}},
          {key(SDL_SCANCODE_F, "f", false), {}},
          {key(SDL_SCANCODE_END, "", true), {sdl_edit(""), sdl_text("글"), sdl_edit(""), sdl_edit("")}}},
         "edit: text:글 edit: edit: down:End"},
        {"a jamo pressed and let go",
         {{{}, {}},
          {key(SDL_SCANCODE_S, "s", true), {}},
          {key(SDL_SCANCODE_S, "s", false), {}},
          {{}, {sdl_edit("한")}}},
         "edit:한"},
    };
    for (Case& c : cases) {
        ImeKeyRepair repair;
        std::vector<SDL_Event> out;
        repair.repair_pump(c.pump, out);
        EXPECT_EQ(line(out), c.want) << c.what;
    }
}

}  // namespace
