#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/input.h"

namespace tob {

// Turns SDL's events into the game's input events. Pure apart from its own small state (which
// finger holds which index, whether the next motion is a capture jump), so tests feed it
// hand-made SDL_Events without a window.
class EventTranslator {
  public:
    // On a desktop, Escape also raises the back request.
    explicit EventTranslator(bool desktop) : _desktop(desktop) {}

    // Window pixels per SDL window coordinate (above 1 on high-density screens), and the window's
    // size in pixels, which touch positions (0..1) are scaled to.
    void set_window(glm::vec2 pixels_per_point, glm::vec2 size_pixels) {
        _scale = pixels_per_point;
        _size = size_pixels;
    }
    // Capturing or releasing the pointer warps it; the motion that reports the warp is dropped.
    void drop_next_motion() { _drop_motion = true; }

    // The clipboard's text, read when the player pastes (Ctrl+V, Shift+Insert); without it
    // pasting does nothing.
    std::function<std::string()> clipboard;

    // Appends the events that `e` stands for (none, one, or a key and the back request or a paste).
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);

    // Fingers now down; their indices are 0, 1, 2 ... in order of touching, a lifted finger's
    // index going to the next new touch.
    size_t fingers_down() const;

  private:
    int _finger_index(SDL_TouchID touch, SDL_FingerID id, bool allocate);
    void _release_finger(int index);

    bool _desktop;
    bool _drop_motion = false;
    glm::vec2 _scale{1.0f};
    glm::vec2 _size{1.0f};
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID id = 0;
        bool down = false;
    };
    std::vector<Finger> _fingers;
};

}  // namespace tob
