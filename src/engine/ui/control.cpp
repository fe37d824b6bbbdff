/*
 * The base of the UI tree: places controls by anchors, looks up theme items, and runs the
 * measuring, layout and drawing passes. _update_minimum works from the leaves up and fills the
 * cached minimums; _layout then works from the top down and reads them; _draw_tree paints with the
 * resulting rectangles. The passes have to run in that order. Subclasses change the steps by
 * overriding the content minimum, child layout and draw methods.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/ui/ui_root.h"

namespace tob {

Control::Control() = default;
Control::~Control() = default;

// Both the offsets and the current position are written: the offsets because an anchor layout
// computes the position from them again, the position so that the change shows before that layout.
void Control::set_position(glm::vec2 p) {
    glm::vec2 s = _size;
    anchor = glm::vec4(0.0f);
    offset = {p.x, p.y, p.x + s.x, p.y + s.y};
    _position = p;
}

void Control::set_size(glm::vec2 s) {
    anchor = glm::vec4(0.0f);
    offset = {offset.x, offset.y, offset.x + s.x, offset.y + s.y};
    _size = s;
}

void Control::set_rect(Rect2 r) {
    anchor = glm::vec4(0.0f);
    offset = {r.pos.x, r.pos.y, r.pos.x + r.size.x, r.pos.y + r.size.y};
    _position = r.pos;
    _size = r.size;
}

void Control::set_anchors_preset(Preset p, glm::vec2 m) {
    // Horizontal and vertical placement: 0 begin, 1 centre, 2 end, 3 wide.
    int h = 0, v = 0;
    switch (p) {
        case Preset::TopLeft:
            h = 0, v = 0;
            break;
        case Preset::TopRight:
            h = 2, v = 0;
            break;
        case Preset::BottomLeft:
            h = 0, v = 2;
            break;
        case Preset::BottomRight:
            h = 2, v = 2;
            break;
        case Preset::CenterLeft:
            h = 0, v = 1;
            break;
        case Preset::CenterTop:
            h = 1, v = 0;
            break;
        case Preset::CenterRight:
            h = 2, v = 1;
            break;
        case Preset::CenterBottom:
            h = 1, v = 2;
            break;
        case Preset::Center:
            h = 1, v = 1;
            break;
        case Preset::LeftWide:
            h = 0, v = 3;
            break;
        case Preset::TopWide:
            h = 3, v = 0;
            break;
        case Preset::RightWide:
            h = 2, v = 3;
            break;
        case Preset::BottomWide:
            h = 3, v = 2;
            break;
        case Preset::FullRect:
            h = 3, v = 3;
            break;
    }
    // The size comes from the present offsets, so set it before choosing a preset. Stretched
    // controls can have a negative difference, such as offsets 10 and -10, which counts as size 0.
    glm::vec2 s = glm::max(glm::vec2(offset.z - offset.x, offset.w - offset.y), glm::vec2(0.0f));
    auto axis = [](int mode, float size, float margin, float& a0, float& a1, float& o0, float& o1, Grow& g) {
        switch (mode) {
            case 0:
                a0 = a1 = 0.0f, o0 = margin, o1 = margin + size, g = Grow::End;
                break;
            case 1:
                // Centred on the parent's middle; the margin is not used on this axis.
                a0 = a1 = 0.5f, o0 = -size * 0.5f, o1 = size * 0.5f, g = Grow::Both;
                break;
            case 2:
                // Offsets count back from the parent's far edge: size 100 and margin 10 give -110
                // and -10, which is 690 to 790 in a parent 800 wide. Growing towards the beginning
                // keeps that margin if the minimum size is larger.
                a0 = a1 = 1.0f, o0 = -margin - size, o1 = -margin, g = Grow::Begin;
                break;
            default:
                a0 = 0.0f, a1 = 1.0f, o0 = margin, o1 = -margin, g = Grow::End;
                break;
        }
    };
    // Anchors and offsets hold left, top, right, bottom, so x and z belong to the horizontal axis
    // and y and w to the vertical one.
    axis(h, s.x, m.x, anchor.x, anchor.z, offset.x, offset.z, grow_h);
    axis(v, s.y, m.y, anchor.y, anchor.w, offset.y, offset.w, grow_v);
}

// Reads the cache, so a change of content counts only after the next _update_minimum().
glm::vec2 Control::minimum_size() const {
    return glm::max(custom_minimum_size, _min_cache);
}

// Null when the direct parent is not a control, which also ends the theme searches below. _layer()
// instead looks through parents of any kind.
Control* Control::parent_control() const {
    return dynamic_cast<Control*>(parent());
}

UiLayer* Control::_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* l = dynamic_cast<UiLayer*>(n)) return l;
    return nullptr;
}

// The key joins type and item, as in "Button/hover".
std::string Control::_key(std::string_view item) const {
    std::string k(theme_type());
    k += '/';
    k += item;
    return k;
}

void Control::remove_style_override(std::string_view item) {
    auto it = _style_over.find(item);
    if (it != _style_over.end()) _style_over.erase(it);
}

// The control's own override wins, then the nearest control upwards whose theme has the item, then
// the fallback theme. The key keeps this control's type all the way up. A pointer to an override
// is dead once that override is removed.
const StyleBox* Control::get_style(std::string_view item) const {
    if (auto it = _style_over.find(item); it != _style_over.end()) return &it->second;
    std::string key = _key(item);
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme)
            if (const StyleBox* s = c->theme->style(key)) return s;
    return Theme::fallback()->style(key);
}

glm::vec4 Control::get_color(std::string_view item, glm::vec4 fallback) const {
    if (auto it = _color_over.find(item); it != _color_over.end()) return it->second;
    std::string key = _key(item);
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme)
            if (auto col = c->theme->color(key)) return *col;
    return Theme::fallback()->color(key).value_or(fallback);
}

float Control::get_constant(std::string_view item, float fallback) const {
    if (auto it = _const_over.find(item); it != _const_over.end()) return it->second;
    std::string key = _key(item);
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme)
            if (auto v = c->theme->constant(key)) return *v;
    return Theme::fallback()->constant(key).value_or(fallback);
}

// Unlike the other lookups, the nearest theme settles the size: if it lacks the item, its default
// size is used and themes further up are not asked.
int Control::get_font_size() const {
    if (auto it = _const_over.find("font_size"); it != _const_over.end()) return int(it->second);
    std::string key = _key("font_size");
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme) {
            if (auto v = c->theme->constant(key)) return int(*v);
            return c->theme->default_font_size;
        }
    return Theme::fallback()->default_font_size;
}

Font* Control::get_font() const {
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme && c->theme->font) return c->theme->font.get();
    return Theme::fallback()->font.get();
}

bool Control::has_focus() const {
    UiLayer* l = _layer();
    return l && l->focus() == this;
}

void Control::grab_focus() {
    if (UiLayer* l = _layer()) l->_set_focus(this);
}

void Control::release_focus() {
    // Having the focus implies a layer, so _layer() cannot be null here.
    if (has_focus()) _layer()->_set_focus(nullptr);
}

bool Control::is_hovered() const {
    UiLayer* l = _layer();
    return l && l->hovered() == this;
}

// Hidden children and those queued for deletion take no room in layout and are not drawn. A node
// that is not a control is skipped together with everything below it.
std::vector<Control*> Control::_visible_children() const {
    std::vector<Control*> out;
    for (const auto& n : children())
        if (auto* c = dynamic_cast<Control*>(n.get()); c && c->visible && !c->is_queued_for_deletion())
            out.push_back(c);
    return out;
}

// Leaves the child's anchors and offsets alone, so a container's placement does not overwrite
// them.
void Control::_fit_child(Control* child, Rect2 r) {
    child->_position = r.pos;
    child->_size = glm::max(r.size, glm::vec2(0.0f));
}

void Control::_place_in_cell(Control* child, Rect2 cell) {
    glm::vec2 min = child->minimum_size();
    Rect2 r = cell;
    auto axis = [](uint8_t flags, float cell_pos, float cell_size, float min_size, float& pos, float& size) {
        // Filling takes precedence over the shrink flags, and a minimum larger than the cell makes
        // the child stick out of it.
        if (flags & SIZE_FILL) {
            pos = cell_pos, size = std::max(cell_size, min_size);
            return;
        }
        size = min_size;
        float spare = cell_size - min_size;
        // In a cell of 100, a child with a minimum of 40 starts at 30 when centred, at 60 at the
        // end and otherwise at 0.
        pos = cell_pos + ((flags & SIZE_SHRINK_CENTER) ? spare * 0.5f
                          : (flags & SIZE_SHRINK_END)  ? spare
                                                       : 0.0f);
    };
    axis(child->size_flags_h, cell.pos.x, cell.size.x, min.x, r.pos.x, r.size.x);
    axis(child->size_flags_v, cell.pos.y, cell.size.y, min.y, r.pos.y, r.size.y);
    _fit_child(child, r);
}

void Control::_layout_children() {
    for (Control* c : _visible_children()) {
        // An anchor is a fraction of this control's size and the offset is added to it. Anchors of
        // 0.5 with offsets -50 and 50 in a width of 400 give 150 to 250.
        glm::vec2 lo{c->anchor.x * _size.x + c->offset.x, c->anchor.y * _size.y + c->offset.y};
        glm::vec2 hi{c->anchor.z * _size.x + c->offset.z, c->anchor.w * _size.y + c->offset.w};
        glm::vec2 min = c->minimum_size();
        auto grow = [](Grow g, float& a, float& b, float min_size) {
            // If that child needs 140, it lacks 40: End gives 150 to 290, Begin 110 to 250 and
            // Both 130 to 270.
            float lack = min_size - (b - a);
            if (lack <= 0.0f) return;
            if (g == Grow::End)
                b += lack;
            else if (g == Grow::Begin)
                a -= lack;
            else
                a -= lack * 0.5f, b += lack * 0.5f;
        };
        grow(c->grow_h, lo.x, hi.x, min.x);
        grow(c->grow_v, lo.y, hi.y, min.y);
        _fit_child(c, {lo, hi - lo});
    }
}

void Control::_update_minimum() {
    // Children go first because a container's own minimum is built from theirs. Hidden ones are
    // included, so their minimums are current when they are shown.
    for (const auto& n : children())
        if (auto* c = dynamic_cast<Control*>(n.get())) c->_update_minimum();
    _min_cache = _content_minimum_size();
}

void Control::_layout(glm::vec2 origin) {
    _global_position = origin + _position;
    // Gives the children their positions and sizes, which they need before their own _layout() can
    // place the next level.
    _layout_children();
    for (Control* c : _visible_children()) c->_layout(_global_position);
}

// Tints a copy and leaves the theme's box unchanged. The tint is set by _draw_tree, so this is
// meant for use while drawing.
StyleBox Control::_modulated(const StyleBox& sb) const {
    StyleBox out = sb;
    out.bg *= _draw_modulate;
    out.border_color *= _draw_modulate;
    return out;
}

void Control::_draw_tree(Canvas& canvas, glm::vec4 inherited) {
    if (!visible || is_queued_for_deletion()) return;
    // Tints multiply down the tree: a half transparent child of a half transparent parent is drawn
    // at 0.25.
    _draw_modulate = inherited * modulate;
    // A branch faded out entirely draws nothing.
    if (_draw_modulate.a <= 0.0f) return;
    if (keeps_labels_off) canvas.keep_labels_off(global_rect());
    // The control draws beneath its children, and later children cover earlier ones. Its own clip
    // is in force only for the children, so neither _draw nor _draw_over is cut by it.
    _draw(canvas);
    if (clip_contents) canvas.push_clip(global_rect());
    for (Control* c : _visible_children()) c->_draw_tree(canvas, _draw_modulate);
    if (clip_contents) canvas.pop_clip();
    _draw_over(canvas);
}

}  // namespace tob
