/*
 * Folds input events into the state the game polls. A frame starts by clearing presses, sums and
 * the event list, while held keys, buttons, axes and the pointer position carry over; events are
 * then applied one at a time in order. Axis values are stored with the dead zone still in them,
 * which is taken out when a stick is read.
 */
#include "engine/platform/input.h"

#include <algorithm>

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
                // Has to run before the key is marked held: a second KeyDown without a KeyUp
                // between them is no new press. A handled key still counts as held.
                if (!e.repeat && !e.handled && !keys[e.scancode]) pressed[e.scancode] = true;
                keys[e.scancode] = true;
            }
            break;
        case T::KeyUp:
            if (e.scancode >= 0 && e.scancode < 512) keys[e.scancode] = false;
            break;
        case T::MouseDown:
        case T::MouseUp:
            // The mask keeps the index inside the eight slots.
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
        case T::PadDown:
        case T::PadUp:
            if (e.pad_button < PadButton::COUNT) pad_buttons[size_t(e.pad_button)] = e.type == T::PadDown;
            if (e.type == T::PadDown) pad_active = true;
            break;
        case T::PadMotion:
            if (e.pad_axis < PadAxis::COUNT)
                pad_axes[size_t(e.pad_axis)] = std::clamp(e.axis_value, -1.0f, 1.0f);
            // Smaller moves are stored but do not claim the pad, so a drifting stick cannot take
            // control from the mouse.
            if (std::abs(e.axis_value) > DEAD_ZONE) pad_active = true;
            break;
        default:
            break;
    }
    // Touching the keyboard, the mouse or the screen hands control back from the pad.
    if (e.type == T::KeyDown || e.type == T::MouseDown || e.type == T::TouchDown ||
        (e.type == T::MouseMotion && e.delta != glm::vec2(0.0f)))
        pad_active = false;
    events.push_back(e);
}

glm::vec2 InputState::pad_stick(bool right) const {
    const size_t x = size_t(right ? PadAxis::RightX : PadAxis::LeftX);
    // Relies on each stick's Y axis directly following its X in PadAxis.
    const glm::vec2 v(pad_axes[x], pad_axes[x + 1]);
    const float len = glm::length(v);
    if (len <= DEAD_ZONE) return glm::vec2(0.0f);
    // A push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; a full diagonal, about 1.41 long, is capped at
    // 1.
    return v / len * std::min((len - DEAD_ZONE) / (1.0f - DEAD_ZONE), 1.0f);
}

void InputState::release_pad() {
    pad_buttons.fill(false);
    pad_axes.fill(0.0f);
}

}  // namespace tob
