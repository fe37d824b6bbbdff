#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/platform/ime_keys.h"

namespace tob {

// SDL's event pump on X11, one key at a time while text input is on.
//
// SDL 2.26 hands every key of a pump to the input method first and delivers all of the input
// method's answers at the end of the pump, so with two keys in one pump nobody can tell which key
// a commit belonged to. Pumping each X key event on its own (the others are read off the display
// first and put back one key at a time) gives each key its own answers, which ImeKeyRepair then
// puts in order. A key that reaches the display while SDL is busy with the one put back is read by
// SDL in the same pump: window-system events, on while pumping, tell where each key's events start,
// and set SDL's modifier state from the X event before SDL asks the input method about it.
class X11KeyPump {
  public:
    // Null where `window` is not an X11 window (or the game was built without X11).
    static std::unique_ptr<X11KeyPump> attach(SDL_Window* window);
    ~X11KeyPump();
    X11KeyPump(const X11KeyPump&) = delete;
    X11KeyPump& operator=(const X11KeyPump&) = delete;

    // Pumps SDL and appends every event it queued, repaired.
    void pump(std::vector<SDL_Event>& out);
    // Text input was reset or stopped.
    void forget_composition() { _repair.forget_composition(); }

  private:
    explicit X11KeyPump(void* display) : _display(display) {}
    std::vector<Dispatched> _pump_sdl();

    void* _display;  // the X11 Display SDL opened
    ImeKeyRepair _repair;
};

// Takes every event SDL has queued, without pumping.
void take_sdl_events(std::vector<SDL_Event>& out);

}  // namespace tob
