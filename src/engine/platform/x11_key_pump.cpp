#include "engine/platform/x11_key_pump.h"

#include <cstring>

#ifdef TOB_HAVE_X11
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace tob {

void take_sdl_events(std::vector<SDL_Event>& out) {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) out.push_back(e);
}

#ifdef TOB_HAVE_X11

namespace {

// SDL's key for the unshifted symbol on an X key; SDLK_UNKNOWN for keys no text field uses.
SDL_Keycode sdl_key(KeySym base) {
    if (base >= 0x20 && base <= 0x7e) return static_cast<SDL_Keycode>(base);
    switch (base) {
        case XK_BackSpace:
            return SDLK_BACKSPACE;
        case XK_Tab:
            return SDLK_TAB;
        case XK_Return:
            return SDLK_RETURN;
        case XK_KP_Enter:
            return SDLK_KP_ENTER;
        case XK_Escape:
            return SDLK_ESCAPE;
        case XK_Delete:
            return SDLK_DELETE;
        case XK_Insert:
            return SDLK_INSERT;
        case XK_Home:
            return SDLK_HOME;
        case XK_End:
            return SDLK_END;
        case XK_Left:
            return SDLK_LEFT;
        case XK_Right:
            return SDLK_RIGHT;
        case XK_Up:
            return SDLK_UP;
        case XK_Down:
            return SDLK_DOWN;
        case XK_Page_Up:
            return SDLK_PAGEUP;
        case XK_Page_Down:
            return SDLK_PAGEDOWN;
        default:
            return SDLK_UNKNOWN;
    }
}

Uint16 sdl_mods(unsigned state, Uint16 current) {
    Uint16 m = current;
    auto fix = [&](Uint16 any, bool held, Uint16 left) {
        if (((m & any) != 0) != held) m = held ? Uint16(m | left) : Uint16(m & ~any);
    };
    fix(KMOD_SHIFT, state & ShiftMask, KMOD_LSHIFT);
    fix(KMOD_CTRL, state & ControlMask, KMOD_LCTRL);
    fix(KMOD_ALT, state & Mod1Mask, KMOD_LALT);
    fix(KMOD_CAPS, state & LockMask, KMOD_CAPS);
    return m;
}

RawKey raw_key(::Display* d, XKeyEvent xk, bool repeat) {
    RawKey k;
    const KeySym base = XkbKeycodeToKeysym(d, static_cast<KeyCode>(xk.keycode), 0, 0);
    k.scancode = SDL_GetScancodeFromKey(sdl_key(base));
    k.down = xk.type == KeyPress;
    k.repeat = repeat;
    k.mod = sdl_mods(xk.state, KMOD_NONE);
    char buf[8] = {};
    KeySym sym = NoSymbol;
    const int n = XLookupString(&xk, buf, sizeof buf - 1, &sym, nullptr);
    const auto c = static_cast<unsigned char>(buf[0]);
    if (n == 1 && c >= 0x20 && c != 0x7f && !(xk.state & (ControlMask | Mod1Mask))) {
        // Latin-1, as XLookupString gives it, in UTF-8.
        if (c < 0x80) {
            k.text = std::string(1, char(c));
        } else {
            k.text = {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
        }
    }
    k.ime_switch = sym == XK_Hangul || sym == XK_Hangul_Hanja || (base == XK_space && (xk.state & ShiftMask));
    return k;
}

bool is_key(const XEvent& x) {
    return x.type == KeyPress || x.type == KeyRelease;
}

// X reports auto-repeat as a release and a press at the same moment; SDL tells them apart by
// looking at the next event, so the two stay together.
bool repeat_pair(const XEvent& release, const XEvent& next) {
    return release.type == KeyRelease && next.type == KeyPress && next.xkey.keycode == release.xkey.keycode &&
           next.xkey.time == release.xkey.time;
}

// SDL's modifier state, from the X event SDL is about to ask the input method about: keys the
// input method claimed (Ctrl with ibus-hangul) never updated it, and SDL passes it on.
int set_mods_for_key(void*, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT || !e->syswm.msg || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = e->syswm.msg->msg.x11.event;
    if (is_key(x))
        SDL_SetModState(static_cast<SDL_Keymod>(sdl_mods(x.xkey.state, Uint16(SDL_GetModState()))));
    return 0;
}

}  // namespace

std::unique_ptr<X11KeyPump> X11KeyPump::attach(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    SDL_AddEventWatch(set_mods_for_key, nullptr);
    return std::unique_ptr<X11KeyPump>(new X11KeyPump(info.info.x11.display));
}

X11KeyPump::~X11KeyPump() {
    SDL_DelEventWatch(set_mods_for_key, nullptr);
}

// One SDL pump, cut where SDL began on each X event it read (it says so with a window-system event
// just before the events it queues for it). SDL reads every X event it finds, also ones that came
// in while it was busy with the one put back for it.
std::vector<Dispatched> X11KeyPump::_pump_sdl() {
    auto* d = static_cast<::Display*>(_display);
    std::vector<Dispatched> pump(1);
    XEvent prev{};  // the X event just before, which an auto-repeat press pairs with
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (e.type != SDL_SYSWMEVENT) {
            pump.back().events.push_back(e);
            continue;
        }
        // The message is SDL's until the next take.
        if (!e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) continue;
        const XEvent x = e.syswm.msg->msg.x11.event;
        if (!is_key(x)) {
            pump.push_back({});
        } else if (repeat_pair(prev, x)) {
            // One key, as SDL reports it.
            pump.back().key = raw_key(d, x.xkey, true);
        } else {
            pump.push_back({raw_key(d, x.xkey, false), {}});
        }
        prev = x;
    }
    return pump;
}

void X11KeyPump::pump(std::vector<SDL_Event>& out) {
    auto* d = static_cast<::Display*>(_display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    std::vector<XEvent> pending;
    // Generic events (XInput2) carry data that Xlib keeps apart from the event and loses when the
    // event is put back: SDL reads those, and everything after the first one, itself.
    while (XPending(d)) {
        XEvent x;
        XPeekEvent(d, &x);
        if (x.type == GenericEvent) break;
        XNextEvent(d, &x);
        pending.push_back(x);
    }
    auto run = [&](const XEvent* first, size_t n) {
        for (size_t i = n; i-- > 0;) XPutBackEvent(d, const_cast<XEvent*>(first + i));
        std::vector<Dispatched> pump = _pump_sdl();
        _repair.repair_pump(pump, out);
    };
    size_t start = 0;  // first event of the run of non-key events not yet pumped
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!is_key(pending[i])) continue;
        if (i > start) run(&pending[start], i - start);
        const bool repeat = i + 1 < pending.size() && repeat_pair(pending[i], pending[i + 1]);
        run(&pending[i], repeat ? 2 : 1);
        i += repeat ? 1 : 0;
        start = i + 1;
    }
    // The rest, and a pump even when the display had nothing: the input method and SDL's other
    // sources have their turn.
    run(pending.data() + start, pending.size() - start);
    // The rest of the game has no use for them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

#else

std::unique_ptr<X11KeyPump> X11KeyPump::attach(SDL_Window*) {
    return nullptr;
}

X11KeyPump::~X11KeyPump() = default;

void X11KeyPump::pump(std::vector<SDL_Event>& out) {
    SDL_PumpEvents();
    take_sdl_events(out);
}

#endif

}  // namespace tob
