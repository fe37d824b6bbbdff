#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/platform/input.h"
#include "engine/render/canvas.h"
#include "engine/ui/theme.h"

namespace tob {

class Font;
class UiLayer;
class UiRoot;

// How a control treats pointer events over it: Stop takes them, Pass sees them and lets its parent
// see them too, Ignore lets them fall through to whatever lies beneath.
enum class MouseFilter : uint8_t { Stop, Pass, Ignore };

// How a container sizes a child along one axis. Fill takes the whole cell; Expand also claims a share
// of the spare room; the Shrink forms keep the child at its minimum size inside its cell.
enum SizeFlags : uint8_t {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

// Which way a control grows when its anchored rectangle is smaller than its minimum size.
enum class Grow : uint8_t { End, Begin, Both };

enum class Preset : uint8_t {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterTop,
    CenterRight,
    CenterBottom,
    Center,
    LeftWide,
    TopWide,
    RightWide,
    BottomWide,
    FullRect,
};

// Which on-screen keyboard a text field asks touch devices for.
enum class KeyboardType : uint8_t { Default, Number, Decimal };

// A pointer or key event as a control sees it: positions in canvas pixels, `local` relative to the
// control's top-left corner.
struct UiEvent {
    InputEvent::Type type;
    const InputEvent* source = nullptr;
    glm::vec2 pos{0.0f};
    glm::vec2 local{0.0f};
};

// A rectangle of the interface, laid out in canvas pixels. Outside a container it is placed by its
// anchors (fractions of the parent's size) plus offsets; inside one, the container places it.
class Control : public Node {
  public:
    Control();
    ~Control() override;

    glm::vec4 anchor{0.0f};  // left, top, right, bottom
    glm::vec4 offset{0.0f};  // left, top, right, bottom
    Grow grow_h = Grow::End, grow_v = Grow::End;
    glm::vec2 custom_minimum_size{0.0f};
    uint8_t size_flags_h = SIZE_FILL, size_flags_v = SIZE_FILL;
    float stretch_ratio = 1.0f;
    MouseFilter mouse_filter = MouseFilter::Stop;
    bool clip_contents = false;
    // Multiplies the colours of this control and everything below it (alpha fades a whole branch).
    glm::vec4 modulate{1.0f};
    // Whether a click gives it keyboard focus.
    bool focusable = false;
    // A part of the interface (a screen, a dialog) whose buttons a game pad's D-pad moves between;
    // of those shown, the one drawn on top is in use.
    bool pad_scope = false;
    // While drawn, the 3D view's labels that keep clear stay off its rectangle (a banner that a
    // name must not cover).
    bool keeps_labels_off = false;

    // Hangs a theme on this control for itself and everything below it.
    std::shared_ptr<Theme> theme;

    void set_position(glm::vec2 p);
    void set_size(glm::vec2 s);
    void set_rect(Rect2 r);
    // Anchors to a preset; the offsets keep the control at its current (or minimum) size there.
    void set_anchors_preset(Preset p, glm::vec2 margin = glm::vec2(0.0f));

    // Where layout put it, relative to the parent control and in canvas pixels.
    glm::vec2 position() const { return _position; }
    glm::vec2 size() const { return _size; }
    glm::vec2 global_position() const { return _global_position; }
    Rect2 global_rect() const { return {_global_position, _size}; }
    glm::vec2 minimum_size() const;

    Control* parent_control() const;

    // Item lookup: this control's own override, then the themes of it and its ancestors under the
    // key "<theme_type()>/<item>", then the fallback theme.
    void add_style_override(std::string_view item, const StyleBox& sb) {
        _style_over[std::string(item)] = sb;
    }
    void add_color_override(std::string_view item, glm::vec4 c) { _color_over[std::string(item)] = c; }
    void add_constant_override(std::string_view item, float v) { _const_over[std::string(item)] = v; }
    void remove_style_override(std::string_view item);
    const StyleBox* get_style(std::string_view item) const;
    glm::vec4 get_color(std::string_view item, glm::vec4 fallback = glm::vec4(1.0f)) const;
    float get_constant(std::string_view item, float fallback = 0.0f) const;
    int get_font_size() const;
    Font* get_font() const;
    void set_font_size(int px) { add_constant_override("font_size", float(px)); }

    bool has_focus() const;
    void grab_focus();
    void release_focus();
    bool is_hovered() const;

    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;

    virtual std::string_view theme_type() const { return "Control"; }
    // A control that takes typed text says so while it has focus, with the keyboard it wants.
    virtual std::optional<KeyboardType> text_input_wanted() const { return std::nullopt; }

  protected:
    // The least room the content needs, before custom_minimum_size.
    virtual glm::vec2 _content_minimum_size() const { return glm::vec2(0.0f); }
    // Places the children; the default uses their anchors and offsets.
    virtual void _layout_children();
    virtual void _draw(Canvas& /*canvas*/) {}
    // Drawn after the children, above them.
    virtual void _draw_over(Canvas& /*canvas*/) {}
    // Pointer and key events; return true to take the event.
    virtual bool _gui_input(const UiEvent& /*e*/) { return false; }
    // A press this control held was taken over by an ancestor (a scroll drag): forget it.
    virtual void _pointer_cancelled() {}
    // Offered every move of a press held by a descendant (canvas pixels); true takes the press over
    // from it, and later moves and the release come here.
    virtual bool _take_drag(glm::vec2 /*press_pos*/, glm::vec2 /*pos*/) { return false; }

    // A colour as drawn now: times the modulate of this control and its ancestors.
    glm::vec4 _modulated(glm::vec4 c) const { return c * _draw_modulate; }
    StyleBox _modulated(const StyleBox& sb) const;

    // Puts a child in the given rectangle (relative to this control).
    void _fit_child(Control* child, Rect2 r);
    // Places a child inside a cell according to the child's size flags.
    void _place_in_cell(Control* child, Rect2 cell);
    // The visible control children, in drawing order.
    std::vector<Control*> _visible_children() const;
    UiLayer* _layer() const;

  private:
    friend class UiRoot;
    friend class UiLayer;
    void _update_minimum();
    void _layout(glm::vec2 origin);
    void _draw_tree(Canvas& canvas, glm::vec4 inherited = glm::vec4(1.0f));
    std::string _key(std::string_view item) const;

    glm::vec2 _position{0.0f}, _size{0.0f}, _global_position{0.0f};
    glm::vec2 _min_cache{0.0f};
    glm::vec4 _draw_modulate{1.0f};
    std::map<std::string, StyleBox, std::less<>> _style_over;
    std::map<std::string, glm::vec4, std::less<>> _color_over;
    std::map<std::string, float, std::less<>> _const_over;
};

}  // namespace tob
