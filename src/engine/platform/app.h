#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/clock.h"
#include "engine/core/signal.h"
#include "engine/core/tree.h"
#include "engine/platform/composition_guard.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl_events.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace tob {

class X11KeyPump;

struct WindowConfig {
    std::string title;
    glm::ivec2 size{1280, 720};
};

// The application: SDL, the window, the GL 3.3 core context, the input pump and the frame loop.
//
// One frame (frame()):
//   0. from the second frame on, once: run the work that was left for after the first frame;
//   1. poll the platform's events into `input()` (raising `event`, `back_requested` and quitting
//      on a window close);
//   2. step the tree by the real time since the previous frame (at most MAX_FRAME_DT);
//   3. draw: the `draw` hook renders the whole frame, clearing included (with no hook the frame is
//      cleared to black); a screenshot requested during the frame is read back here;
//   4. swap. Where the swap does not wait for the frame to be shown (the offscreen driver), the
//      next frame's drawing first waits for this one to be finished, so at most one frame is
//      queued: the driver's memory and the input's latency stay bounded.
//
// Without a display SDL's offscreen driver is used; with no GL at all (the dummy video driver)
// the window has no context, nothing is drawn and the game runs on. An App that was never opened
// has no window either, which is what tests of the game's shell use.
class App {
  public:
    // A stall (a dragged window, a debugger) is not replayed as one huge step.
    static constexpr double MAX_FRAME_DT = 0.25;
    // run() sleeps away what is left of a frame at this rate: without GL, and with drivers whose
    // swap does not wait for the display (the offscreen one), nothing else would pace the loop.
    double max_fps = 60.0;

    // `args` are the program's user arguments; `clock` defaults to the system's.
    App(Tree& tree, std::vector<std::string> args, const Clock* clock = nullptr);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts SDL and opens the window. False only when no window could be made at all; the app
    // then still runs its frames, headless.
    bool open(const WindowConfig& config = {});
    bool has_window() const { return _window != nullptr; }
    bool has_gl() const { return _gl != nullptr; }

    // Runs frames until the tree asks to quit; returns the exit code the tree was given.
    int run();
    // Leaves `work` for the start of the second frame, so that the first one is shown sooner (at
    // once when the first frame has been drawn already). In the order given.
    void after_first_frame(std::function<void()> work);
    // One frame; false once the tree has been asked to quit.
    bool frame();

    // Renders the frame into the current GL context. Set by the renderer.
    std::function<void()> draw;
    // Scale of the 3D view relative to the window (1 = full resolution); the renderer applies it
    // and stretches the picture to the window. The 2D interface is always drawn at full size.
    float render_scale = 1.0f;

    // Offered each event first: the interface returns true when one of its controls took it, and
    // the event is then marked `handled`. Touches are the game's (the interface leaves them).
    std::function<bool(const InputEvent&)> interface_input;
    // Every input event of the frame in order, before the tree steps; the same events are in
    // input().events.
    Signal<const InputEvent&> event;
    // The phone's back button, or Escape on a desktop.
    Signal<> back_requested;
    // The window lost the keyboard and the pointer: whatever is held now is never reported released.
    Signal<> focus_lost;

    InputState& input() { return _input; }
    const InputState& input() const { return _input; }

    // Device queries.
    bool is_mobile() const;
    bool has_touchscreen() const;
    // Size of the drawable area in pixels.
    glm::ivec2 window_size() const { return _size; }
    const std::vector<std::string>& user_args() const { return _args; }

    // Game controllers now plugged in; they are opened as they arrive and closed as they go.
    size_t pads() const { return _pads.size(); }

    // Relative pointer mode for camera drags: the pointer is hidden and held in place.
    void set_pointer_captured(bool captured);
    bool pointer_captured() const { return _captured; }
    // F11 on a desktop toggles it and raises `fullscreen_toggled` with the new state.
    void set_fullscreen(bool on);
    void toggle_fullscreen() { set_fullscreen(!fullscreen()); }
    bool fullscreen() const;
    Signal<bool> fullscreen_toggled;
    // Typed text and input-method composition for the focused text field at `rect` (window
    // pixels: x, y, width, height), where the candidate window goes; on phones this shows the
    // on-screen keyboard. Called again while on, it moves the rectangle; for another field, stop
    // first, so the input method lets go of what it was composing for the last one. The
    // composition is kept in order and never lost (CompositionGuard); on X11 keys are pumped one
    // at a time for the input method's sake (X11KeyPump).
    void start_text_input(glm::vec4 rect);
    void stop_text_input();

    // Writes the next drawn frame to `path` as PNG, then calls `done` with whether it was written.
    // With no GL it says on stderr that it skipped the shot.
    void request_screenshot(std::string path, std::function<void(bool)> done = {});

    Tree& tree() { return _tree; }

  private:
    void _poll();
    void _handle(const SDL_Event& e, std::vector<InputEvent>& out);
    void _reset_input_method();
    void _draw();
    void _take_screenshots();
    void _update_size();
    void _pace(int64_t frame_start_usec);
    void _pad_plugged(const SDL_Event& e);

    Tree& _tree;
    std::vector<std::string> _args;
    std::unique_ptr<Clock> _own_clock;
    const Clock* _clock;
    InputState _input;
    EventTranslator _translator;
    CompositionGuard _composition;
    // The composition was committed here this frame: the input method still holds it.
    bool _reset_ime = false;
    glm::ivec4 _text_rect{0};  // SDL window coordinates
    std::unique_ptr<X11KeyPump> _x11_keys;
    struct ScreenshotRequest {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<ScreenshotRequest> _screenshots;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    bool _swap_waits = true;
    void* _frame_fence = nullptr;  // the last swapped frame, where the swap does not wait for it
    bool _sdl_video = false;
    bool _sdl_pads = false;
    bool _drew_first_frame = false;
    std::vector<std::function<void()>> _after_first_frame;
    std::map<int32_t, _SDL_GameController*> _pads;  // by joystick instance id
    bool _captured = false;
    glm::ivec2 _size;
    int64_t _last_frame_usec = -1;
};

}  // namespace tob
