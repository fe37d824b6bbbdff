#include "engine/platform/app.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/page_keyboard.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/x11_key_pump.h"
#include "engine/platform/x11_window_size.h"

namespace tob {

namespace {

// The GL driver, once loaded, stays until the process ends: unloading Mesa strands its own
// allocations where leak checks can no longer tell them from ours, and windows open faster after.
void keep_gl_loaded() {
    SDL_GL_LoadLibrary(nullptr);
}

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL picks the first driver that works; with no display none does, and the offscreen driver
// still gives a GL context, so it is tried before giving up on video. On a desktop Linux with no
// display at all it goes first, sparing the others' failed attempts (and their noise on stderr).
bool init_video() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    const bool forced = env_set("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    if (!forced && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok && !forced) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (ok) keep_gl_loaded();
    return ok;
}

// OpenGL 3.3 core on desktops; OpenGL ES 3.0 on phones, and where a desktop driver offers no core
// profile. The renderer's shaders compile for both.
enum class GlFlavour { Core33, Es30 };

void request_gl(GlFlavour f) {
    const bool es = f == GlFlavour::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

bool gl_good_enough() {
    return epoxy_gl_version() >= (epoxy_is_desktop_gl() ? 33 : 30);
}

}  // namespace

App::App(Tree& tree, std::vector<std::string> args, const Clock* clock)
    : _tree(tree),
      _args(std::move(args)),
      _own_clock(clock ? nullptr : std::make_unique<SystemClock>()),
      _clock(clock ? clock : _own_clock.get()),
      _translator(!tob::is_mobile()),
      _size(WindowConfig{}.size) {}

App::~App() {
    for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
    if (_sdl_pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_frame_fence) glDeleteSync(static_cast<GLsync>(_frame_fence));
    if (_gl) SDL_GL_DeleteContext(_gl);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdl_video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool App::open(const WindowConfig& config) {
    _size = config.size;
    _sdl_video = init_video();
    if (!_sdl_video) {
        warn(std::string("no video (") + SDL_GetError() + "); running without a window");
        return false;
    }
    // Pads are a bonus: without them the keyboard, the mouse and the touch screen still play. Looking
    // for them waits for the first frame; those already plugged in arrive as "added" events then.
    after_first_frame([this] { _sdl_pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; });
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (tob::is_mobile() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const std::vector<GlFlavour> flavours = tob::is_mobile()
                                                ? std::vector<GlFlavour>{GlFlavour::Es30}
                                                : std::vector<GlFlavour>{GlFlavour::Core33, GlFlavour::Es30};
    for (GlFlavour f : flavours) {
        request_gl(f);
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.size.x, config.size.y, flags | SDL_WINDOW_OPENGL);
        if (!_window) break;
        _gl = SDL_GL_CreateContext(_window);
        if (_gl && gl_good_enough()) break;
        if (_gl) SDL_GL_DeleteContext(_gl);
        _gl = nullptr;
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_gl) {
        // A window that cannot carry GL is still a window: events arrive, nothing is drawn.
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.size.x, config.size.y, flags);
    }
    if (!_window) {
        warn(std::string("no window (") + SDL_GetError() + "); running without one");
        return false;
    }
    if (_gl) {
        // The offscreen driver takes the interval and ignores it. In a browser page the swap is the
        // browser painting once the frame has returned, paced by the browser: no fence is needed.
        const char* driver = SDL_GetCurrentVideoDriver();
        _swap_waits = SDL_GL_SetSwapInterval(1) == 0 && !(driver && std::string(driver) == "offscreen");
    }
    // SDL starts with text input on; while playing, the input method must not swallow keys.
    SDL_StopTextInput();
    _x11_keys = X11KeyPump::attach(_window);
    _translator.clipboard = [] {
        char* text = SDL_GetClipboardText();
        std::string s = text ? text : "";
        SDL_free(text);
        return s;
    };
    _update_size();
    return true;
}

bool App::is_mobile() const {
    return tob::is_mobile();
}

bool App::has_touchscreen() const {
    return _sdl_video && tob::has_touchscreen();
}

void App::_update_size() {
    if (!_window) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (_gl)
        SDL_GL_GetDrawableSize(_window, &pw, &ph);
    else
        SDL_GetWindowSizeInPixels(_window, &pw, &ph);
    SDL_GetWindowSize(_window, &ww, &wh);
    // SDL says a window has the size it asked for; on X11 the server says what it really has.
    if (const std::optional<glm::ivec2> real = x11_window_size(_window)) {
        pw = ww = real->x;
        ph = wh = real->y;
    }
    _size = glm::ivec2(std::max(pw, 1), std::max(ph, 1));
    _translator.set_window(glm::vec2(_size) / glm::vec2(std::max(ww, 1), std::max(wh, 1)), glm::vec2(_size));
}

void App::set_pointer_captured(bool captured) {
    if (captured == _captured) return;
    _captured = captured;
    if (_sdl_video) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // Switching warps the pointer, and the motion that reports the warp is no movement of the user's.
    _translator.drop_next_motion();
}

bool App::fullscreen() const {
    return _window &&
           (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void App::set_fullscreen(bool on) {
    if (!_window || on == fullscreen()) return;
    SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    _update_size();
}

void App::start_text_input(glm::vec4 rect) {
    if (!_sdl_video) return;
    // The rectangle is in SDL's window coordinates, which differ from pixels on dense screens.
    int ww = 0, wh = 0;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    const glm::vec2 to_points = glm::vec2(std::max(ww, 1), std::max(wh, 1)) / glm::vec2(_size);
    _text_rect = glm::ivec4(rect * glm::vec4(to_points, to_points));
    SDL_Rect r{_text_rect.x, _text_rect.y, _text_rect.z, _text_rect.w};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
#ifdef __EMSCRIPTEN__
    page_keyboard_show(glm::vec4(_text_rect));
#endif
}

void App::stop_text_input() {
    // The field has committed its composition itself; the input method's own commit is stale.
    _composition.forget();
    if (_x11_keys) _x11_keys->forget_composition();
    if (_sdl_video) SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
    page_keyboard_hide();
#endif
}

void App::_reset_input_method() {
    // Stopping text input is what makes SDL reset the input method, which then lets go of the
    // syllable it was still composing.
    if (!_sdl_video || !SDL_IsTextInputActive()) return;
    if (_x11_keys) _x11_keys->forget_composition();
    SDL_StopTextInput();
    SDL_Rect r{_text_rect.x, _text_rect.y, _text_rect.z, _text_rect.w};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void App::request_screenshot(std::string path, std::function<void(bool)> done) {
    _screenshots.push_back({std::move(path), std::move(done)});
}

void App::_take_screenshots() {
    // Taken from a moved-out list: a completion handler may ask for the next shot.
    auto requests = std::move(_screenshots);
    _screenshots.clear();
    for (const ScreenshotRequest& r : requests) {
        bool ok = false;
        if (!_gl)
            warn("screenshot " + r.path + " skipped: no GL");
        else if (!(ok = save_screenshot(r.path, _size.x, _size.y)))
            warn("screenshot " + r.path + " could not be written");
        if (r.done) r.done(ok);
    }
}

void App::_pad_plugged(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!_pads.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
        return;
    }
    auto it = _pads.find(e.cdevice.which);
    if (it == _pads.end()) return;
    SDL_GameControllerClose(it->second);
    _pads.erase(it);
    // A pad pulled out mid-push never reports letting go.
    _input.release_pad();
}

void App::_handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
        _pad_plugged(e);
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) _tree.quit();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _update_size();
        // Keys held while the window lost focus never report their release.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _input.keys.fill(false);
            _input.mouse_buttons.fill(false);
            _reset_ime = _composition.commit(out) || _reset_ime;
            focus_lost.emit();
        }
        return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat && !is_mobile()) {
        toggle_fullscreen();
        fullscreen_toggled.emit(fullscreen());
    }
    std::vector<InputEvent> translated;
    _translator.translate(e, translated);
    for (const InputEvent& ev : translated) _reset_ime = _composition.pass(ev, out) || _reset_ime;
}

void App::_poll() {
    _input.begin_frame();
    if (!_sdl_video) return;
    std::vector<SDL_Event> sdl;
    if (_x11_keys && SDL_IsTextInputActive()) {
        _x11_keys->pump(sdl);
    } else {
        SDL_PumpEvents();
        take_sdl_events(sdl);
    }
    std::vector<InputEvent> events;
    for (SDL_Event& e : sdl) {
        _handle(e, events);
        // These two carry text that SDL hands over to us to free.
        if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
        if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    }
    // A window can change size without SDL saying so (or after SDL said it had): every frame is
    // laid out for the size it really has.
    _update_size();
    for (InputEvent& ev : events) {
        if (interface_input) ev.handled = interface_input(ev);
        _input.apply(ev);
        event.emit(ev);
        if (ev.type == InputEvent::Type::Back) back_requested.emit();
        if (ev.type == InputEvent::Type::Quit) _tree.quit();
    }
    if (_reset_ime) _reset_input_method();
    _reset_ime = false;
}

void App::_draw() {
    if (_frame_fence) {
        // Asked without waiting, the one time-out WebGL allows too; a frame not finished yet is
        // waited for by finishing what the driver has queued.
        auto fence = static_cast<GLsync>(_frame_fence);
        if (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0) == GL_TIMEOUT_EXPIRED) glFinish();
        glDeleteSync(fence);
        _frame_fence = nullptr;
    }
    if (_gl) {
        if (draw) {
            draw();
        } else {
            glViewport(0, 0, _size.x, _size.y);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    _take_screenshots();
    if (!_gl) return;
    SDL_GL_SwapWindow(_window);
    if (!_swap_waits) _frame_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void App::after_first_frame(std::function<void()> work) {
    if (_drew_first_frame)
        work();
    else
        _after_first_frame.push_back(std::move(work));
}

bool App::frame() {
    if (!_after_first_frame.empty() && _drew_first_frame) {
        // Moved out first: work that asks for more has it run at once.
        auto work = std::move(_after_first_frame);
        _after_first_frame.clear();
        for (auto& w : work) w();
    }
    const int64_t now = _clock->now_usec();
    const double dt = _last_frame_usec < 0 ? 0.0 : static_cast<double>(now - _last_frame_usec) / 1e6;
    _last_frame_usec = now;
    _poll();
    _tree.step(std::clamp(dt, 0.0, MAX_FRAME_DT));
    _draw();
    _drew_first_frame = true;
    return !_tree.quit_requested();
}

void App::_pace(int64_t frame_start_usec) {
    if (max_fps <= 0) return;
    const int64_t budget = static_cast<int64_t>(1e6 / max_fps);
    const int64_t spent = _clock->now_usec() - frame_start_usec;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) / 1000));
}

#ifdef __EMSCRIPTEN__

// A page may not block: the browser calls for each frame when it is about to paint, and the frame
// must return to it. Control never comes back here; the program ends with the tree's exit code.
int App::run() {
    emscripten_set_main_loop_arg(
        [](void* app) {
            auto* self = static_cast<App*>(app);
            // Ending the runtime stops the loop too; cancelling it first would end it twice.
            if (!self->frame()) emscripten_force_exit(self->_tree.exit_code());
        },
        this, 0, true);
    return _tree.exit_code();
}

#else

int App::run() {
    while (true) {
        const int64_t start = _clock->now_usec();
        if (!frame()) break;
        _pace(start);
    }
    return _tree.exit_code();
}

#endif

}  // namespace tob
