#include "engine/platform/input.h"

namespace tob {

void InputState::begin_frame() {
    pressed.fill(false);
    mouse_delta = glm::vec2(0.0f);
    wheel = glm::vec2(0.0f);
    events.clear();
}

void InputState::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            if (e.scancode >= 0 && e.scancode < 512) {
                if (!e.repeat && !e.handled && !keys[e.scancode]) pressed[e.scancode] = true;
                keys[e.scancode] = true;
            }
            break;
        case T::KeyUp:
            if (e.scancode >= 0 && e.scancode < 512) keys[e.scancode] = false;
            break;
        case T::MouseDown:
        case T::MouseUp:
            mouse_buttons[static_cast<size_t>(e.button) & 7] = e.type == T::MouseDown;
            mouse_pos = e.pos;
            break;
        case T::MouseMotion:
            mouse_pos = e.pos;
            mouse_delta += e.delta;
            break;
        case T::Wheel:
            wheel += e.wheel;
            break;
        default:
            break;
    }
    events.push_back(e);
}

}  // namespace tob
