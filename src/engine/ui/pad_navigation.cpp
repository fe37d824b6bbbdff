// Operating the interface with a game pad: UiRoot's D-pad, A and B.
#include <algorithm>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"

namespace tob {

namespace {

glm::vec2 centre(const Control* c) {
    return c->global_position() + c->size() * 0.5f;
}

// Which way a D-pad button points, in canvas pixels (y down); none for the other buttons.
std::optional<glm::vec2> direction(PadButton b) {
    switch (b) {
        case PadButton::DpadUp:
            return glm::vec2(0.0f, -1.0f);
        case PadButton::DpadDown:
            return glm::vec2(0.0f, 1.0f);
        case PadButton::DpadLeft:
            return glm::vec2(-1.0f, 0.0f);
        case PadButton::DpadRight:
            return glm::vec2(1.0f, 0.0f);
        default:
            return std::nullopt;
    }
}

// The choice that lies next that way from `from`. Up and down go to the nearest row beyond and
// there to the button closest across; left and right stay in the row while it has buttons that
// way, and only then look further.
Control* neighbour(const std::vector<Control*>& choices, const Control* from, glm::vec2 dir) {
    const bool vertical = dir.y != 0.0f;
    const int along = vertical ? 1 : 0, across = 1 - along;
    const Rect2 a = from->global_rect();
    // Edge-to-edge distance that way, and whether the two overlap across it.
    auto gap = [&](const Rect2& b) {
        return dir[along] > 0 ? b.pos[along] - (a.pos[along] + a.size[along])
                              : a.pos[along] - (b.pos[along] + b.size[along]);
    };
    auto in_line = [&](const Rect2& b) {
        return b.pos[across] < a.pos[across] + a.size[across] &&
               a.pos[across] < b.pos[across] + b.size[across];
    };
    constexpr float ROW = 8.0f;  // buttons whose edges lie this close count as one row
    Control* best = nullptr;
    glm::vec3 best_key(std::numeric_limits<float>::max());
    for (Control* c : choices) {
        if (c == from || glm::dot(centre(c) - centre(from), dir) <= 1.0f) continue;
        const Rect2 b = c->global_rect();
        const float line = !vertical && in_line(b) ? 0.0f : 1.0f;
        const float row = std::floor(std::max(gap(b), 0.0f) / ROW);
        const glm::vec3 key(line, row, std::abs(centre(c)[across] - centre(from)[across]));
        if (key.x < best_key.x ||
            (key.x == best_key.x && (key.y < best_key.y || (key.y == best_key.y && key.z < best_key.z)))) {
            best_key = key;
            best = c;
        }
    }
    return best;
}

void collect_scopes(Control* c, Control*& last) {
    if (!c->visible || c->is_queued_for_deletion()) return;
    if (c->pad_scope) last = c;
    for (const auto& n : c->children())
        if (auto* child = dynamic_cast<Control*>(n.get())) collect_scopes(child, last);
}

void collect_buttons(Control* c, std::vector<Control*>& out) {
    if (!c->visible || c->is_queued_for_deletion()) return;
    if (auto* b = dynamic_cast<Button*>(c); b && !b->disabled) out.push_back(c);
    for (const auto& n : c->children())
        if (auto* child = dynamic_cast<Control*>(n.get())) collect_buttons(child, out);
}

}  // namespace

ControlRef* UiLayer::_pad_memory(Control* scope) {
    std::erase_if(_pad_memories, [](const PadMemory& m) { return !m.scope.get(); });
    for (PadMemory& m : _pad_memories)
        if (m.scope.get() == scope) return &m.choice;
    _pad_memories.push_back({ControlRef(scope), ControlRef()});
    return &_pad_memories.back().choice;
}

UiRoot::PadScope UiRoot::_pad_scope() const {
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if (!(*it)->is_visible_in_tree()) continue;
        Control* last = nullptr;
        collect_scopes((*it)->root(), last);
        if (last) return {*it, last};
    }
    return {};
}

std::vector<Control*> UiRoot::_pad_choices(const PadScope& s) const {
    std::vector<Control*> buttons, out;
    collect_buttons(s.scope, buttons);
    for (Control* b : buttons) {
        // Covered by something drawn over it (another dialog, a scroll area's edge): not a choice.
        Control* hit = _hit(s.layer->root(), centre(b));
        while (hit && hit != b) hit = hit->parent_control();
        if (hit) out.push_back(b);
    }
    return out;
}

bool UiRoot::_pad(const InputEvent& e) {
    _collect_layers();
    const PadScope s = _pad_scope();
    if (!s.scope) return false;
    const auto dir = direction(e.pad_button);
    if (e.pad_button == PadButton::B) {
        pad_back.emit();
        return true;
    }
    if (!dir && e.pad_button != PadButton::A) return false;
    const std::vector<Control*> choices = _pad_choices(s);
    ControlRef& memory = *s.layer->_pad_memory(s.scope);
    Control* current = memory.get();
    if (std::find(choices.begin(), choices.end(), current) == choices.end()) current = nullptr;
    if (!current) {
        // The first press shows where the pick starts; it moves or presses nothing yet.
        if (!choices.empty()) memory = ControlRef(choices.front());
    } else if (dir) {
        if (Control* next = neighbour(choices, current, *dir)) memory = ControlRef(next);
    } else if (auto* b = dynamic_cast<Button*>(current)) {
        b->activate();
    }
    _show_pad_focus();
    return true;
}

void UiRoot::_show_pad_focus() {
    for (UiLayer* l : _layers) l->_pad_focus.reset();
    const PadScope s = _pad_scope();
    if (!s.scope) return;
    Control* picked = s.layer->_pad_memory(s.scope)->get();
    if (picked && picked->is_visible_in_tree()) s.layer->_pad_focus = ControlRef(picked);
}

}  // namespace tob
