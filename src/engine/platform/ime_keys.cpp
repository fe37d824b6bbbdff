/*
 * Sorts the SDL events of one pump around the keys that caused them and adds the key events that
 * are missing. Late text is first gathered under the last key press, then each key's events are
 * split into text, the key's own and the rest, and joined again in a fixed order. Entries with and
 * without a key both update the tracked composition, which outlives the pump and decides whether a
 * key was used for composing, so pumps have to come in the order they happened.
 */
#include "engine/platform/ime_keys.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/keys.h"

namespace tob {

namespace {

bool is_text(const SDL_Event& e) {
    return e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING || e.type == SDL_TEXTEDITING_EXT;
}

// For the two editing types only: anything but SDL_TEXTEDITING is read as the extended form, whose
// text is a pointer and may be null.
const char* editing_text(const SDL_Event& e) {
    if (e.type == SDL_TEXTEDITING) return e.edit.text;
    return e.editExt.text ? e.editExt.text : "";
}

SDL_Event key_event(const RawKey& k) {
    SDL_Event e{};
    e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = k.repeat ? 1 : 0;
    e.key.keysym.scancode = k.scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(k.scancode);
    e.key.keysym.mod = k.mod;
    return e;
}

SDL_Event text_event(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
    return e;
}

}  // namespace

void ImeKeyRepair::repair_pump(std::vector<Dispatched>& pump, std::vector<SDL_Event>& out) {
    // The size of the pump stands for "no key pressed", and then all text stays where it is.
    size_t last_press = pump.size();
    for (size_t i = 0; i < pump.size(); ++i)
        if (pump[i].key && pump[i].key->down) last_press = i;
    if (last_press < pump.size()) {
        for (size_t i = last_press + 1; i < pump.size(); ++i) {
            std::vector<SDL_Event>& from = pump[i].events;
            // The stable partition keeps both halves in order, so a commit followed by a new
            // composition is still read that way after the move.
            auto text = std::stable_partition(from.begin(), from.end(),
                                              [](const SDL_Event& e) { return !is_text(e); });
            pump[last_press].events.insert(pump[last_press].events.end(), text, from.end());
            from.erase(text, from.end());
        }
    }
    for (Dispatched& d : pump) {
        if (d.key)
            repair(*d.key, d.events);
        else
            observe(d.events);
        out.insert(out.end(), d.events.begin(), d.events.end());
    }
}

void ImeKeyRepair::repair(const RawKey& key, std::vector<SDL_Event>& events) {
    std::vector<SDL_Event> other, ime, own;
    for (size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& e = events[i];
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            own.push_back(e);
            // SDL sends a key's own text right after the key; an input method's commit can follow
            // a key that types nothing (fcitx5 commits on an arrow key after passing it on).
            if (e.type == SDL_KEYDOWN && i + 1 < events.size() && events[i + 1].type == SDL_TEXTINPUT &&
                !key.text.empty() && key.text == events[i + 1].text.text)
                own.push_back(events[++i]);
        } else {
            (is_text(e) ? ime : other).push_back(e);
        }
    }

    // Taken before the loop, which overwrites the composition with what each event leaves.
    const bool was_composing = !_composition.empty();
    bool committed = false;
    for (const SDL_Event& e : ime) {
        committed = committed || e.type == SDL_TEXTINPUT;
        _follow(e);
    }

    // No key event came out of SDL for this key, so the input method kept it.
    const bool claimed = own.empty() && key.scancode != SDL_SCANCODE_UNKNOWN && !key.ime_switch &&
                         !key::is_modifier(key.scancode);
    if (claimed && key.down) {
        // Composing shows as a composition left standing, or one edited (BackSpace) without a commit.
        // A key taken without a word from the input method is left alone: an XIM input method
        // composes out of SDL's sight.
        const bool composed = !_composition.empty() || (was_composing && !committed);
        // With a syllable composing, a "1" answered only by the commit leaves no composition and
        // sets `committed`, so `composed` is false and the key and its "1" are added.
        if (!composed && !ime.empty()) {
            own.push_back(key_event(key));
            if (!key.text.empty()) own.push_back(text_event(key.text));
            _added_down[key.scancode] = true;
        }
    } else if (claimed && _added_down[key.scancode]) {
        // A release is added only for a press added here; otherwise the game would see a key go up
        // that never went down.
        own.push_back(key_event(key));
        _added_down[key.scancode] = false;
    }

    // Key, "1", commit of the syllable becomes commit, key, "1".
    events = std::move(other);
    events.insert(events.end(), ime.begin(), ime.end());
    events.insert(events.end(), own.begin(), own.end());
}

void ImeKeyRepair::observe(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events)
        if (is_text(e)) _follow(e);
}

// Takes text events only: a commit ends the composition, an edit replaces it whole, and an empty
// edit clears it.
void ImeKeyRepair::_follow(const SDL_Event& e) {
    _composition = e.type == SDL_TEXTINPUT ? "" : editing_text(e);
}

}  // namespace tob
