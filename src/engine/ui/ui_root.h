#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/platform/input.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace tob {

// A weak handle to a control: it reads as null once the control is freed or queued for freeing.
class ControlRef {
  public:
    ControlRef() = default;
    explicit ControlRef(Control* c);
    Control* get() const;
    void reset() { *this = ControlRef(); }

  private:
    Control* _control = nullptr;
    LifetimeRef _life;
};

// A layer of interface drawn above the 3D view; higher layers draw later and get pointer events
// first. Its root control spans the whole canvas and lets pointer events through.
class UiLayer : public Node {
  public:
    explicit UiLayer(int layer = 1);
    int layer;
    Control* root() const { return _root; }
    // The control with keyboard focus in this layer, if any.
    Control* focus() const { return _focus.get(); }
    Control* hovered() const { return _hover.get(); }
    // The button a game pad has picked in this layer, if any.
    Control* pad_focus() const { return _pad_focus.get(); }
    // Raised by the layout when the canvas takes a new size, before anything in it is measured,
    // so that a screen can rearrange itself for the new shape in the same frame.
    Signal<glm::vec2> resized;

  private:
    friend class Control;
    friend class UiRoot;
    void _set_focus(Control* c);
    void _set_hover(Control* c);
    // The mouse takes over from the pad: the pad's pick no longer shows, and no scope remembers one.
    void _forget_pad_pick();

    // What each pad scope had picked, so that closing a dialog returns to the button that opened it.
    struct PadMemory {
        ControlRef scope;
        ControlRef choice;
    };
    ControlRef* _pad_memory(Control* scope);
    ControlRef _pad_focus;
    std::vector<PadMemory> _pad_memories;

    Control* _root;
    ControlRef _focus, _hover;
    uint64_t _focus_serial = 0;
    struct Capture {
        ControlRef control;
        glm::vec2 press_pos{0.0f};
    };
    std::map<int, Capture> _capture;  // by mouse button
};

// What the platform needs to show an on-screen keyboard and place the input method's candidate
// window: the focused field's rectangle in window pixels and the keyboard it asks for.
struct TextInputRequest {
    Rect2 rect;
    KeyboardType keyboard = KeyboardType::Default;
    // Which focus this is: a new value for every control that gains focus.
    uint64_t field = 0;
    bool operator==(const TextInputRequest& o) const {
        return rect.pos == o.rect.pos && rect.size == o.rect.size && keyboard == o.keyboard &&
               field == o.field;
    }
};

// The interface of a whole tree: finds its layers, lays them out, routes input to them and draws
// them. Canvas pixels: a base canvas that expands along the window's longer side and is scaled to
// fit the window: 1280 x 720 for a window at least as wide as it is tall, 440 x 782 for a taller
// one, so that a phone held upright shows the interface as large as its narrow side allows.
class UiRoot {
  public:
    static constexpr glm::vec2 BASE_SIZE{1280.0f, 720.0f};
    static constexpr glm::vec2 PORTRAIT_BASE_SIZE{440.0f, 782.0f};

    explicit UiRoot(Tree& tree) : _tree(tree) {}

    void set_window_size(glm::ivec2 px);
    glm::ivec2 window_size() const { return _window; }
    float scale() const { return scale_for(_window); }
    // Window pixels per canvas pixel for a window of that size.
    static float scale_for(glm::ivec2 window_px);
    // Whether a canvas of that size is laid out upright: taller than it is wide.
    static bool is_portrait(glm::vec2 canvas) { return canvas.y > canvas.x; }
    glm::vec2 canvas_size() const;
    glm::vec2 to_canvas(glm::vec2 window_px) const { return window_px / scale(); }

    // Offers an event to the interface; true when a control took it. Touch events are left to the
    // game (the platform also sends them as mouse events, which the interface does use).
    bool input(const InputEvent& e);
    // Lays out every visible layer; once per frame, before drawing.
    void update();
    // Draws the layers, lowest first, in canvas pixels.
    void draw(Canvas& canvas);

    const std::vector<UiLayer*>& layers() const { return _layers; }

    // Whether a focused control takes typed text now, and where it is.
    std::optional<TextInputRequest> text_input() const;
    // Raised by update() when text_input() changes: the platform starts or stops text input. Focus
    // going straight from one field to another is raised as a stop, then a start.
    Signal<std::optional<TextInputRequest>> text_input_changed;
    // A pad's B while a pad scope is shown: what the platform's back request does.
    Signal<> pad_back;

  private:
    void _collect_layers();
    bool _pointer(const InputEvent& e);
    bool _to_captor(const UiEvent& ue);
    static Control* _drag_owner(UiLayer::Capture& capture, glm::vec2 pos);
    bool _to_hit(const UiEvent& ue);
    void _focus_pressed(UiLayer& layer, Control* hit);
    bool _key(const InputEvent& e);
    UiLayer* _focus_owner() const;
    // Pad navigation: the D-pad picks among the buttons of the top-most shown pad scope, A presses
    // the picked one, B asks to go back. Without a shown scope the pad is the game's.
    bool _pad(const InputEvent& e);
    struct PadScope {
        UiLayer* layer = nullptr;
        Control* scope = nullptr;
    };
    PadScope _pad_scope() const;
    // The scope's buttons that can be pressed now: shown, enabled, and not covered at their centre.
    std::vector<Control*> _pad_choices(const PadScope& s) const;
    void _show_pad_focus();
    // Hands an event to `c` and, while the controls pass it on, to their parents.
    bool _deliver(Control* c, const UiEvent& e, Control** taker);
    static Control* _hit(Control* c, glm::vec2 p);

    Tree& _tree;
    glm::ivec2 _window{1280, 720};
    std::vector<UiLayer*> _layers;
    std::optional<TextInputRequest> _text_input;
};

}  // namespace tob
