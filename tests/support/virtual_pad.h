#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"

namespace tob::testing {

// A game controller made by SDL itself (its virtual joystick driver), plugged in for as long as it
// lives: tests press its buttons and push its sticks, and SDL reports them as a real pad's.
class VirtualPad {
  public:
    VirtualPad() {
        // A test's window never has the focus, and SDL drops a pad's events for windows without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        _index = SDL_JoystickAttachVirtualEx(&desc);
        if (_index >= 0) _joystick = SDL_JoystickOpen(_index);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return _joystick != nullptr; }
    void unplug() {
        if (!_joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(_joystick);
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void press(PadButton b, bool down = true) {
        SDL_JoystickSetVirtualButton(_joystick, int(b), down ? SDL_PRESSED : SDL_RELEASED);
    }
    // -1..1 for sticks (y downward), 0..1 for triggers.
    void push(PadAxis a, float v) {
        SDL_JoystickSetVirtualAxis(_joystick, int(a),
                                   Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }

  private:
    int _index = -1;
    SDL_Joystick* _joystick = nullptr;
};

}  // namespace tob::testing
