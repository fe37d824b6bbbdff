/*
 * Turns each SDL event into zero or more of the engine's input events, appended in order. Most map
 * one to one, but a key press can be followed by a paste or a back event, and events with codes
 * out of range are dropped. Fingers get small slot numbers that are remembered between calls, so a
 * finger's touch, drags and lift must pass through the same translator in order.
 */
#include "engine/platform/sdl_events.h"

#include <algorithm>

namespace tob {

namespace {

// Controller buttons are cast straight from SDL's numbers, so both orders must agree. The count
// ends where SDL's extra buttons begin, and those are refused.
static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              int(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              int(PadButton::LeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              int(PadButton::COUNT) == SDL_CONTROLLER_BUTTON_MISC1);
static_assert(int(PadAxis::RightY) == SDL_CONTROLLER_AXIS_RIGHTY &&
              int(PadAxis::COUNT) == SDL_CONTROLLER_AXIS_MAX);

// A result of None makes the caller drop the event. Numbers stay below 8, the number of button
// slots in InputState.
PointerButton to_button(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return PointerButton::Left;
        case SDL_BUTTON_MIDDLE:
            return PointerButton::Middle;
        case SDL_BUTTON_RIGHT:
            return PointerButton::Right;
        default:
            // The side buttons keep SDL's numbers (4, 5) so that nothing mistakes them for a click.
            return b < 8 ? static_cast<PointerButton>(b) : PointerButton::None;
    }
}

}  // namespace

// Counts the held slots rather than taking the list's size, since a lifted finger can leave a gap
// below one still down.
size_t EventTranslator::fingers_down() const {
    size_t n = 0;
    for (const Finger& f : _fingers) n += f.down ? 1 : 0;
    return n;
}

// Gives the slot of a held finger, matched by device and id together, or -1 when there is none and
// `allocate` is false. A new finger takes the lowest free slot: with 0 and 1 held, lifting 0
// leaves the other as 1, and the next touch becomes 0.
int EventTranslator::_finger_index(SDL_TouchID touch, SDL_FingerID id, bool allocate) {
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i].down && _fingers[i].touch == touch && _fingers[i].id == id)
            return static_cast<int>(i);
    if (!allocate) return -1;
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (!_fingers[i].down) {
            _fingers[i] = {touch, id, true};
            return static_cast<int>(i);
        }
    _fingers.push_back({touch, id, true});
    return static_cast<int>(_fingers.size() - 1);
}

// Only free slots at the end are removed, because erasing one in the middle would renumber fingers
// still down. With 0 and 1 held, lifting 0 keeps both entries; lifting 1 then empties the list.
void EventTranslator::_release_finger(int index) {
    _fingers[static_cast<size_t>(index)].down = false;
    while (!_fingers.empty() && !_fingers.back().down) _fingers.pop_back();
}

void EventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = T::Quit;
            out.push_back(ev);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int sc = e.key.keysym.scancode;
            // Unknown keys would all share scancode 0, so they are dropped along with numbers past
            // SDL's table.
            if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
            ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            ev.scancode = sc;
            ev.repeat = e.key.repeat != 0;
            ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
#ifdef __APPLE__
            ev.ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
#else
            ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
#endif
            out.push_back(ev);
            // The paste comes after its own key event. Auto-repeat is not excluded, so holding the
            // keys pastes again, and with no `clipboard` function set the key goes through alone.
            const bool paste_key =
                (ev.ctrl && sc == SDL_SCANCODE_V) || (ev.shift && sc == SDL_SCANCODE_INSERT);
            if (e.type == SDL_KEYDOWN && paste_key && clipboard) {
                InputEvent paste;
                paste.type = T::Paste;
                paste.text = clipboard();
                out.push_back(paste);
            }
            // Escape on a desktop yields both its KeyDown and a Back. Repeats are excluded, so
            // holding the key goes back once.
            const bool back_key = sc == SDL_SCANCODE_AC_BACK || (_desktop && sc == SDL_SCANCODE_ESCAPE);
            if (e.type == SDL_KEYDOWN && !ev.repeat && back_key) {
                InputEvent back;
                back.type = T::Back;
                out.push_back(back);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            ev.button = to_button(e.button.button);
            if (ev.button == PointerButton::None) return;
            ev.pos = glm::vec2(e.button.x, e.button.y) * _scale;
            ev.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
            out.push_back(ev);
            return;
        case SDL_MOUSEMOTION:
            // The flag swallows a single motion event, position and delta both, and then clears
            // itself.
            if (_drop_motion) {
                _drop_motion = false;
                return;
            }
            ev.type = T::MouseMotion;
            ev.pos = glm::vec2(e.motion.x, e.motion.y) * _scale;
            ev.delta = glm::vec2(e.motion.xrel, e.motion.yrel) * _scale;
            ev.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
            out.push_back(ev);
            return;
        case SDL_MOUSEWHEEL: {
            ev.type = T::Wheel;
            // SDL reports a flipped wheel with its signs reversed; multiplying by -1 restores the
            // usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.wheel = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
            ev.pos = glm::vec2(e.wheel.mouseX, e.wheel.mouseY) * _scale;
            ev.from_touch = e.wheel.which == SDL_TOUCH_MOUSEID;
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Only a touch going down may take a slot; a drag or lift has to find the one its
            // finger already holds.
            const int index = _finger_index(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A lift or drag of a finger we never saw go down (it went down before the window
            // had focus) has no index to report.
            if (index < 0) return;
            ev.type = e.type == SDL_FINGERDOWN ? T::TouchDown
                      : e.type == SDL_FINGERUP ? T::TouchUp
                                               : T::TouchMotion;
            ev.finger = index;
            // SDL gives finger positions as fractions of the window, so they are multiplied by its
            // size and not by the mouse's scale: 0.5 across 800 pixels is 400.
            ev.pos = glm::vec2(e.tfinger.x, e.tfinger.y) * _size;
            ev.delta = glm::vec2(e.tfinger.dx, e.tfinger.dy) * _size;
            // The slot number is already copied into the event, so the lift still reports it while
            // the next touch is free to reuse it.
            if (e.type == SDL_FINGERUP) _release_finger(index);
            out.push_back(ev);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Checked before the cast, so that no value outside PadButton reaches code that
            // indexes by it.
            if (e.cbutton.button >= uint8_t(PadButton::COUNT)) return;
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp;
            ev.pad_button = static_cast<PadButton>(e.cbutton.button);
            out.push_back(ev);
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis >= uint8_t(PadAxis::COUNT)) return;
            ev.type = T::PadMotion;
            ev.pad_axis = static_cast<PadAxis>(e.caxis.axis);
            // SDL's range is -32768..32767: the far end of either side reads 1.
            ev.axis_value = std::max(float(e.caxis.value) / 32767.0f, -1.0f);
            out.push_back(ev);
            return;
        case SDL_TEXTINPUT:
            ev.type = T::TextInput;
            ev.text = e.text.text;
            out.push_back(ev);
            return;
        case SDL_TEXTEDITING:
            ev.type = T::TextEditing;
            ev.text = e.edit.text;
            ev.cursor = e.edit.start;
            out.push_back(ev);
            return;
        case SDL_TEXTEDITING_EXT:
            ev.type = T::TextEditing;
            // The text is copied into the event, and a null pointer reads as an empty composition.
            ev.text = e.editExt.text ? e.editExt.text : "";
            ev.cursor = e.editExt.start;
            out.push_back(ev);
            return;
        // Other SDL events, such as window changes, produce nothing here.
        default:
            return;
    }
}

}  // namespace tob
