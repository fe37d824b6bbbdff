#pragma once
#include <string>
#include <vector>

#include "engine/platform/input.h"

namespace tob {

// Keeps an input method's composition from being lost or landing out of order.
//
// Input methods commit late or never: ibus commits a held syllable only at the next focus, fcitx5
// not at all once text input stops, and a key the input method passes on can arrive before the
// commit of the syllable it ended. Whenever the composition ends from this side (a click, a key
// passed on, the window losing focus, text input stopping), the guard commits it itself and drops
// the input method's own commit of the same text when that comes later (until the input method
// starts composing anew).
class CompositionGuard {
  public:
    // Appends `e` to `out`, after the composition's commit where `e` ends it; a late commit of text
    // already committed here is dropped. True when the guard committed: the input method still
    // holds the syllable and must be reset.
    bool pass(const InputEvent& e, std::vector<InputEvent>& out);
    // Commits the composition into `out` (the window lost focus); true when there was one.
    bool commit(std::vector<InputEvent>& out);
    // The field that showed the composition has committed it or gone (text input stopped).
    void forget();
    const std::string& composition() const { return _composition; }

  private:
    std::string _composition;
    std::string _late;
};

}  // namespace tob
