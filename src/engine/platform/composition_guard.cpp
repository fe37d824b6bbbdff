/*
 * Keeps an input method's unfinished text from being lost or typed twice. pass() tracks it while
 * forwarding events; commit() emits it as plain text, and forget() remembers it to drop one late
 * duplicate.
 */
#include "engine/platform/composition_guard.h"

#include "engine/platform/keys.h"

namespace tob {

bool CompositionGuard::pass(const InputEvent& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    bool committed = false;
    switch (e.type) {
        case T::TextEditing:
            // An empty edit can come before the late commit, so it leaves _late standing.
            if (!e.text.empty()) _late.clear();
            _composition = e.text;
            break;
        case T::TextInput:
            // The key that ended the composition may type its own text ahead of the late commit.
            if (!_late.empty() && e.text == _late) {
                _late.clear();
                return false;
            }
            _composition.clear();
            break;
        case T::KeyDown:
            // With "ka" composing, Enter puts out TextInput "ka", then Enter; Shift leaves it
            // composing.
            if (!key::is_modifier(e.scancode)) committed = commit(out);
            break;
        case T::MouseDown:
            committed = commit(out);
            break;
        default:
            break;
    }
    out.push_back(e);
    return committed;
}

bool CompositionGuard::commit(std::vector<InputEvent>& out) {
    if (_composition.empty()) return false;
    InputEvent c;
    c.type = InputEvent::Type::TextInput;
    c.text = _composition;
    out.push_back(c);
    forget();
    return true;
}

void CompositionGuard::forget() {
    if (_composition.empty()) return;
    _late = std::move(_composition);
    // A moved-from string has unspecified contents, and the empty() tests rely on it.
    _composition.clear();
}

}  // namespace tob
