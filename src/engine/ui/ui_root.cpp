#include "engine/ui/ui_root.h"

#include <algorithm>

namespace tob {

namespace {
uint64_t next_focus_serial() {
    static uint64_t serial = 0;
    return ++serial;
}

bool is_pointer(InputEvent::Type t) {
    using T = InputEvent::Type;
    return t == T::MouseDown || t == T::MouseUp || t == T::MouseMotion || t == T::Wheel;
}

bool is_key(InputEvent::Type t) {
    using T = InputEvent::Type;
    return t == T::KeyDown || t == T::KeyUp || t == T::TextInput || t == T::TextEditing || t == T::Paste;
}
}  // namespace

ControlRef::ControlRef(Control* c) : _control(c), _life(c ? LifetimeRef(c->lifetime()) : LifetimeRef()) {}

Control* ControlRef::get() const {
    auto alive = _life.lock();
    return alive && *alive ? _control : nullptr;
}

UiLayer::UiLayer(int layer_index) : layer(layer_index) {
    _root = add<Control>();
    _root->name = "root";
    _root->mouse_filter = MouseFilter::Ignore;
    _root->set_anchors_preset(Preset::FullRect);
}

void UiLayer::_set_focus(Control* c) {
    Control* old = _focus.get();
    if (old == c) return;
    _focus = ControlRef(c);
    _focus_serial = c ? next_focus_serial() : 0;
    if (old) old->focus_exited.emit();
    if (c) c->focus_entered.emit();
}

void UiLayer::_set_hover(Control* c) {
    Control* old = _hover.get();
    if (old == c) return;
    _hover = ControlRef(c);
    if (old) old->mouse_exited.emit();
    if (c) c->mouse_entered.emit();
}

void UiLayer::_forget_pad_pick() {
    _pad_focus.reset();
    for (PadMemory& m : _pad_memories) m.choice.reset();
}

void UiRoot::set_window_size(glm::ivec2 px) {
    _window = glm::max(px, glm::ivec2(1));
}

float UiRoot::scale_for(glm::ivec2 window_px) {
    glm::vec2 w = glm::max(glm::vec2(window_px), glm::vec2(1.0f));
    const glm::vec2 base = w.y > w.x ? PORTRAIT_BASE_SIZE : BASE_SIZE;
    return std::min(w.x / base.x, w.y / base.y);
}

glm::vec2 UiRoot::canvas_size() const {
    return glm::vec2(_window) / scale();
}

void UiRoot::_collect_layers() {
    _layers.clear();
    std::vector<Node*> stack{_tree.root()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_queued_for_deletion()) continue;
        if (auto* l = dynamic_cast<UiLayer*>(n)) _layers.push_back(l);
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
    }
    std::stable_sort(_layers.begin(), _layers.end(),
                     [](const UiLayer* a, const UiLayer* b) { return a->layer < b->layer; });
}

void UiRoot::update() {
    _collect_layers();
    glm::vec2 size = canvas_size();
    for (UiLayer* l : _layers) {
        if (!l->is_visible_in_tree()) continue;
        Control* root = l->root();
        if (root->_size != size) l->resized.emit(size);
        root->_update_minimum();
        root->_position = glm::vec2(0.0f);
        root->_size = size;
        root->_layout(glm::vec2(0.0f));
    }
    // A control hidden while it has focus lets go of it, as a text field then commits its composition.
    for (UiLayer* l : _layers)
        if (Control* f = l->focus(); f && !f->is_visible_in_tree()) l->_set_focus(nullptr);
    _show_pad_focus();
    auto wanted = text_input();
    if (wanted != _text_input) {
        if (wanted && _text_input && wanted->field != _text_input->field)
            text_input_changed.emit(std::nullopt);
        _text_input = wanted;
        text_input_changed.emit(wanted);
    }
}

void UiRoot::draw(Canvas& canvas) {
    _collect_layers();
    canvas.pixel_scale = scale();
    for (UiLayer* l : _layers)
        if (l->is_visible_in_tree()) l->root()->_draw_tree(canvas);
}

Control* UiRoot::_hit(Control* c, glm::vec2 p) {
    if (!c->visible || c->is_queued_for_deletion()) return nullptr;
    bool inside = c->global_rect().contains(p);
    if (c->clip_contents && !inside) return nullptr;
    auto kids = c->_visible_children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Control* h = _hit(*it, p)) return h;
    return inside && c->mouse_filter != MouseFilter::Ignore ? c : nullptr;
}

bool UiRoot::_deliver(Control* c, const UiEvent& e, Control** taker) {
    // The wheel goes on past controls that stop pointer events without using it, so that a scroll
    // area scrolls under its buttons; the event still counts as taken.
    bool wheel = e.type == InputEvent::Type::Wheel;
    Control* stopper = nullptr;
    for (; c; c = c->parent_control()) {
        if (c->mouse_filter == MouseFilter::Ignore) continue;
        UiEvent local = e;
        local.local = e.pos - c->global_position();
        bool took = c->_gui_input(local);
        if (took || (c->mouse_filter == MouseFilter::Stop && !wheel)) {
            if (taker) *taker = c;
            return true;
        }
        if (c->mouse_filter == MouseFilter::Stop && !stopper) stopper = c;
    }
    if (stopper && taker) *taker = stopper;
    return stopper != nullptr;
}

bool UiRoot::input(const InputEvent& e) {
    if (e.type == InputEvent::Type::PadDown) return _pad(e);
    if (is_pointer(e.type)) return _pointer(e);
    if (is_key(e.type)) return _key(e);
    return false;
}

// A pointer event in three steps: the mouse ends the pad's pick, a captured press follows its
// pointer, otherwise the top-most layer under it hovers, focuses and delivers.
bool UiRoot::_pointer(const InputEvent& e) {
    _collect_layers();
    const UiEvent ue{e.type, &e, to_canvas(e.pos), glm::vec2(0.0f)};
    using T = InputEvent::Type;
    if (e.type == T::MouseDown || (e.type == T::MouseMotion && e.delta != glm::vec2(0.0f)))
        for (UiLayer* l : _layers) l->_forget_pad_pick();
    if (_to_captor(ue)) return true;
    return _to_hit(ue);
}

// A pointer that went down on a control stays with it until it comes up.
bool UiRoot::_to_captor(const UiEvent& ue) {
    using T = InputEvent::Type;
    if (ue.type != T::MouseUp && ue.type != T::MouseMotion) return false;
    const int button = ue.type == T::MouseUp ? int(ue.source->button) : int(PointerButton::Left);
    for (UiLayer* l : _layers) {
        auto it = l->_capture.find(button);
        if (it == l->_capture.end()) continue;
        Control* c = ue.type == T::MouseMotion ? _drag_owner(it->second, ue.pos) : it->second.control.get();
        if (ue.type == T::MouseUp) l->_capture.erase(it);
        if (!c) continue;
        UiEvent local = ue;
        local.local = ue.pos - c->global_position();
        c->_gui_input(local);
        return true;
    }
    return false;
}

// The control a captured press now belongs to: an ancestor that takes it over as a drag (a
// scrolling list under a button) becomes its owner, and the first owner hears it was cancelled.
Control* UiRoot::_drag_owner(UiLayer::Capture& capture, glm::vec2 pos) {
    Control* c = capture.control.get();
    if (!c) return nullptr;
    for (Control* a = c->parent_control(); a; a = a->parent_control())
        if (a->_take_drag(capture.press_pos, pos)) {
            c->_pointer_cancelled();
            capture.control = ControlRef(a);
            return a;
        }
    return c;
}

// From the top-most layer down: the first layer with a control under the pointer is hovered (the
// others lose their hover), a press moves the focus there, and the control or its parents may
// take the event; a press that nothing takes clears every focus.
bool UiRoot::_to_hit(const UiEvent& ue) {
    using T = InputEvent::Type;
    bool hovered = false;
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        UiLayer* l = *it;
        if (!l->is_visible_in_tree()) continue;
        Control* hit = _hit(l->root(), ue.pos);
        if (ue.type == T::MouseMotion) {
            l->_set_hover(hovered ? nullptr : hit);
            hovered = hovered || hit;
        }
        if (!hit) continue;
        if (ue.type == T::MouseDown) _focus_pressed(*l, hit);
        Control* taker = nullptr;
        if (_deliver(hit, ue, &taker)) {
            if (ue.type == T::MouseDown) l->_capture[int(ue.source->button)] = {ControlRef(taker), ue.pos};
            return true;
        }
    }
    if (ue.type == T::MouseDown)
        for (UiLayer* l : _layers) l->_set_focus(nullptr);
    return false;
}

// A press on `hit` takes the focus from every other layer, and gives it to `hit` if it can hold it.
void UiRoot::_focus_pressed(UiLayer& layer, Control* hit) {
    for (UiLayer* other : _layers)
        if (other->focus() && other->focus() != hit) other->_set_focus(nullptr);
    if (hit->focusable) layer._set_focus(hit);
}

UiLayer* UiRoot::_focus_owner() const {
    UiLayer* owner = nullptr;
    for (UiLayer* l : _layers)
        if (l->focus() && l->is_visible_in_tree() && l->focus()->is_visible_in_tree() &&
            (!owner || l->_focus_serial > owner->_focus_serial))
            owner = l;
    return owner;
}

std::optional<TextInputRequest> UiRoot::text_input() const {
    UiLayer* owner = _focus_owner();
    if (!owner) return std::nullopt;
    Control* c = owner->focus();
    auto kind = c->text_input_wanted();
    if (!kind) return std::nullopt;
    Rect2 r = c->global_rect();
    return TextInputRequest{{r.pos * scale(), r.size * scale()}, *kind, owner->_focus_serial};
}

bool UiRoot::_key(const InputEvent& e) {
    _collect_layers();
    UiLayer* owner = _focus_owner();
    if (!owner) return false;
    Control* c = owner->focus();
    UiEvent ue{e.type, &e, to_canvas(e.pos), glm::vec2(0.0f)};
    return c->_gui_input(ue);
}

}  // namespace tob
