#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

// Keys are named by physical position (SDL scancode values), so W A S D sit where they do on any layout.
using Scancode = int;

enum class PointerButton : uint8_t { None = 0, Left = 1, Middle = 2, Right = 3 };

// One input event as the platform saw it, in window pixels. Touches are seen here before the
// interface handles them; mouse events that the platform made up from touches carry `from_touch`.
struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,  // `scancode`, `repeat` for auto-repeat
        KeyUp,
        MouseDown,  // `button`, `pos`
        MouseUp,
        MouseMotion,  // `pos`, `delta`
        Wheel,        // `wheel` (+y away from the user)
        TouchDown,    // `finger`, `pos`
        TouchUp,
        TouchMotion,  // `finger`, `pos`, `delta`
        TextInput,    // committed UTF-8 `text`
        TextEditing,  // IME composition `text` with `cursor`
        Paste,        // the clipboard's `text`, asked for with Ctrl+V or Shift+Insert
        Back,         // the phone's back button, or Escape on a desktop
        Quit,
    };
    Type type = Type::Quit;
    Scancode scancode = 0;
    bool repeat = false;
    // Modifiers held with a key (Ctrl is also Command on Apple keyboards).
    bool shift = false, ctrl = false;
    PointerButton button = PointerButton::None;
    glm::vec2 pos{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 wheel{0.0f};
    int finger = 0;
    bool from_touch = false;
    // The interface took this event (a click on a button, a key typed into a field): the game
    // does not count it as its own press.
    bool handled = false;
    std::string text;
    int cursor = 0;
};

// What is held down now, and what went down this frame. The platform fills it once per frame.
struct InputState {
    std::array<bool, 512> keys{};
    std::array<bool, 512> pressed{};  // went down this frame, auto-repeat and handled excluded
    std::array<bool, 8> mouse_buttons{};
    glm::vec2 mouse_pos{0.0f};
    glm::vec2 mouse_delta{0.0f};     // summed over the frame
    glm::vec2 wheel{0.0f};           // summed over the frame
    std::vector<InputEvent> events;  // this frame's events in order

    bool key(Scancode s) const { return s >= 0 && s < 512 && keys[s]; }
    bool just_pressed(Scancode s) const { return s >= 0 && s < 512 && pressed[s]; }
    bool mouse(PointerButton b) const { return mouse_buttons[static_cast<size_t>(b)]; }
    // Clears the per-frame parts before a new frame's events arrive.
    void begin_frame();
    // Applies one event to the held state and records it.
    void apply(const InputEvent& e);
};

}  // namespace tob
