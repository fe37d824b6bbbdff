#pragma once
#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tob {

// One key as the window system reported it, before SDL and the input method saw it.
struct RawKey {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    bool down = true;
    bool repeat = false;
    Uint16 mod = KMOD_NONE;
    // What the key types by itself: empty for keys that type nothing and with Ctrl or Alt held.
    std::string text;
    // A key input methods switch modes with (Hangul, Hanja, Shift+Space): never the game's.
    bool ime_switch = false;
};

// What SDL queued for one window-system event while pumping (or before the first): the key the
// event was, if it was one, and the events.
struct Dispatched {
    std::optional<RawKey> key;
    std::vector<SDL_Event> events;
};

// Repairs what SDL 2.26 makes of one key while an input method runs.
//
// SDL asks the input method about each key and sends the key on only when the input method says
// it did not use it. Two faults follow. ibus-hangul, with its default event forwarding, claims
// every key in Hangul mode and hands back the ones it does not compose (BackSpace, arrows, digits,
// punctuation) as forwarded key events, which SDL ignores: they are lost. And the input method's
// commit of the syllable the key ended reaches SDL's queue after the key itself (fcitx5), so a
// digit lands before the syllable typed ahead of it.
//
// Given the events SDL made from this one key, the repair puts the input method's events first
// (it saw the key first; a text input goes with the key only when it is the text the key types)
// and, where the input method claimed a key and answered without composing with it, adds the key
// (and the text it types) that was forwarded.
class ImeKeyRepair {
  public:
    // One pump, cut where SDL began on each window-system event, in SDL's order; the repaired
    // events are appended to `out`. SDL hands the input method's answers over at the end of a
    // pump, so they go with the last key pressed in it.
    void repair_pump(std::vector<Dispatched>& pump, std::vector<SDL_Event>& out);
    // `events` are exactly what pumping this one key produced, in SDL's order; rewritten in place.
    void repair(const RawKey& key, std::vector<SDL_Event>& events);
    // Events pumped without a key (a click, the input method's answer to a reset): they change
    // what the input method is composing too.
    void observe(const std::vector<SDL_Event>& events);
    // Text input was reset or stopped: the input method has let go of its composition.
    void forget_composition() { _composition.clear(); }

  private:
    void _follow(const SDL_Event& e);

    std::string _composition;
    // Presses added here, whose releases need adding too.
    std::array<bool, SDL_NUM_SCANCODES> _added_down{};
};

}  // namespace tob
