/*
 * Computes minimum sizes and child rectangles for the box, grid, centre, margin and panel
 * containers. Each measures its visible children for its own minimum, then places them in its
 * actual size when laid out. Box and grid hand spare room to expanding cells through share_extra,
 * and most placement goes through _place_in_cell, which applies the child's size flags. Layout
 * reads the children's minimum sizes, so those must be up to date first.
 */
#include "engine/ui/containers.h"

#include <algorithm>

namespace tob {

namespace {

glm::vec2 max_child_minimum(const std::vector<Control*>& kids) {
    glm::vec2 m(0.0f);
    for (Control* c : kids) m = glm::max(m, c->minimum_size());
    return m;
}

glm::vec2 inset_size(glm::vec4 m) {
    return {m.x + m.z, m.y + m.w};
}

// Margins larger than the rectangle give a size of zero, never a negative one.
Rect2 inset(Rect2 r, glm::vec4 m) {
    return {r.pos + glm::vec2(m.x, m.y), glm::max(r.size - inset_size(m), glm::vec2(0.0f))};
}

// Gives the cells that expand the room they take at their minimum plus `extra`, split by their
// weights, so that equal weights make equal cells; a cell whose share would be below its minimum
// keeps its minimum and the rest is shared again among the others.
void share_extra(std::vector<float>& sizes, const std::vector<float>& weights, float extra) {
    // With no spare room the cells keep their minimum sizes, even if they do not fit together.
    if (extra <= 0.0f) return;
    // `room` is the spare room plus the minimums of the expanding cells. With minimums 10 and 50,
    // equal weights and 20 extra, it is 80. A share of 40 is too small for the second cell, which
    // keeps 50, and the first gets the remaining 30.
    float room = extra;
    std::vector<bool> fixed(sizes.size(), true);
    for (size_t i = 0; i < sizes.size(); ++i)
        if (weights[i] > 0.0f) fixed[i] = false, room += sizes[i];
    // Fixing a cell changes the room and weight left for the others, so the shares are tested
    // again until a pass fixes nothing. Sizes are written only in that last pass.
    for (bool changed = true; changed;) {
        changed = false;
        float total = 0.0f;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (!fixed[i]) total += weights[i];
        if (total <= 0.0f) return;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (!fixed[i] && room * weights[i] / total < sizes[i]) {
                fixed[i] = true;
                room -= sizes[i];
                changed = true;
            }
        if (!changed)
            for (size_t i = 0; i < sizes.size(); ++i)
                if (!fixed[i]) sizes[i] = room * weights[i] / total;
    }
}

}  // namespace

BoxContainer::BoxContainer(bool v) : vertical(v) {
    mouse_filter = MouseFilter::Pass;
}

glm::vec2 BoxContainer::_content_minimum_size() const {
    auto kids = _visible_children();
    float sep = get_constant("separation");
    // `a` indexes the axis the children are lined up on and `b` the one across it, so the same
    // code serves both directions. Minimums add up along `a`, while the largest counts along `b`.
    int a = vertical ? 1 : 0, b = 1 - a;
    glm::vec2 m(0.0f);
    for (Control* c : kids) {
        glm::vec2 cm = c->minimum_size();
        m[a] += cm[a];
        m[b] = std::max(m[b], cm[b]);
    }
    // The check for children matters: size() - 1 is unsigned and would wrap around on an empty
    // list.
    if (!kids.empty()) m[a] += sep * float(kids.size() - 1);
    return m;
}

void BoxContainer::_layout_children() {
    auto kids = _visible_children();
    if (kids.empty()) return;
    float sep = get_constant("separation");
    int a = vertical ? 1 : 0, b = 1 - a;
    std::vector<float> sizes, weights;
    float used = sep * float(kids.size() - 1);
    for (Control* c : kids) {
        sizes.push_back(c->minimum_size()[a]);
        uint8_t flags = vertical ? c->size_flags_v : c->size_flags_h;
        weights.push_back((flags & SIZE_EXPAND) ? c->stretch_ratio : 0.0f);
        used += sizes.back();
    }
    // This is negative when the box is smaller than its minimum; the children then keep their
    // minimums and run past its end.
    float extra = size()[a] - used;
    share_extra(sizes, weights, extra);
    bool any_expands = std::any_of(weights.begin(), weights.end(), [](float w) { return w > 0.0f; });
    float pos = 0.0f;
    // Alignment matters only when no child expands, since expanding children use up the spare
    // room. With 100 to spare, Center starts at 50 and End at 100.
    if (!any_expands && extra > 0.0f) {
        if (alignment == BoxAlign::Center) pos = extra * 0.5f;
        if (alignment == BoxAlign::End) pos = extra;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        Rect2 cell;
        cell.pos[a] = pos;
        cell.pos[b] = 0.0f;
        cell.size[a] = sizes[i];
        cell.size[b] = size()[b];
        _place_in_cell(kids[i], cell);
        pos += sizes[i] + sep;
    }
}

namespace {
struct GridShape {
    std::vector<float> col_w, row_h, col_weight, row_weight;
};

GridShape measure_grid(const std::vector<Control*>& kids, int columns) {
    GridShape g;
    int cols = std::max(columns, 1);
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    int rows = int((kids.size() + size_t(cols) - 1) / size_t(cols));
    g.col_w.assign(size_t(cols), 0.0f);
    g.col_weight.assign(size_t(cols), 0.0f);
    g.row_h.assign(size_t(rows), 0.0f);
    g.row_weight.assign(size_t(rows), 0.0f);
    for (size_t i = 0; i < kids.size(); ++i) {
        size_t c = i % size_t(cols), r = i / size_t(cols);
        glm::vec2 m = kids[i]->minimum_size();
        g.col_w[c] = std::max(g.col_w[c], m.x);
        g.row_h[r] = std::max(g.row_h[r], m.y);
        // One expanding child makes its whole column expand. The weight is a flat 1, so a child's
        // stretch ratio has no effect in a grid.
        if (kids[i]->size_flags_h & SIZE_EXPAND) g.col_weight[c] = 1.0f;
        if (kids[i]->size_flags_v & SIZE_EXPAND) g.row_weight[r] = 1.0f;
    }
    return g;
}

// Columns without children still count as entries of width 0, so their separations are part of the
// grid's minimum width.
float total(const std::vector<float>& v, float sep) {
    float t = 0.0f;
    for (float x : v) t += x;
    return v.empty() ? 0.0f : t + sep * float(v.size() - 1);
}
}  // namespace

glm::vec2 GridContainer::_content_minimum_size() const {
    GridShape g = measure_grid(_visible_children(), columns);
    return {total(g.col_w, get_constant("h_separation")), total(g.row_h, get_constant("v_separation"))};
}

void GridContainer::_layout_children() {
    auto kids = _visible_children();
    float hs = get_constant("h_separation"), vs = get_constant("v_separation");
    GridShape g = measure_grid(kids, columns);
    // Widths and heights must be final before the loop below, as each cell's position is the sum
    // of the sizes before it.
    share_extra(g.col_w, g.col_weight, size().x - total(g.col_w, hs));
    share_extra(g.row_h, g.row_weight, size().y - total(g.row_h, vs));
    size_t cols = g.col_w.size();
    float y = 0.0f;
    for (size_t r = 0; r < g.row_h.size(); ++r) {
        float x = 0.0f;
        for (size_t c = 0; c < cols && r * cols + c < kids.size(); ++c) {
            _place_in_cell(kids[r * cols + c], {{x, y}, {g.col_w[c], g.row_h[r]}});
            x += g.col_w[c] + hs;
        }
        y += g.row_h[r] + vs;
    }
}

glm::vec2 CenterContainer::_content_minimum_size() const {
    return max_child_minimum(_visible_children());
}

void CenterContainer::_layout_children() {
    for (Control* c : _visible_children()) {
        glm::vec2 m = c->minimum_size();
        // Rounding down keeps the offset whole: a 50 wide child in 101 gets 25, not 25.5. A child
        // larger than the container sticks out on both sides. Size flags are not consulted here.
        _fit_child(c, {glm::floor((size() - m) * 0.5f), m});
    }
}

// The order left, top, right, bottom is what inset() and inset_size() expect in x, y, z and w.
glm::vec4 MarginContainer::_margins() const {
    return {get_constant("margin_left"), get_constant("margin_top"), get_constant("margin_right"),
            get_constant("margin_bottom")};
}

glm::vec2 MarginContainer::_content_minimum_size() const {
    return max_child_minimum(_visible_children()) + inset_size(_margins());
}

void MarginContainer::_layout_children() {
    Rect2 cell = inset({{0, 0}, size()}, _margins());
    // All children get the same cell, so several of them overlap.
    for (Control* c : _visible_children()) _place_in_cell(c, cell);
}

glm::vec4 PanelContainer::_margins() const {
    const StyleBox* sb = get_style("panel");
    return sb ? sb->content_margin : glm::vec4(0.0f);
}

glm::vec2 PanelContainer::_content_minimum_size() const {
    return max_child_minimum(_visible_children()) + inset_size(_margins());
}

void PanelContainer::_layout_children() {
    Rect2 cell = inset({{0, 0}, size()}, _margins());
    for (Control* c : _visible_children()) _place_in_cell(c, cell);
}

// Runs before the children are drawn, so the panel lies behind them.
void PanelContainer::_draw(Canvas& canvas) {
    if (const StyleBox* sb = get_style("panel")) canvas.style_box(global_rect(), _modulated(*sb));
}

}  // namespace tob
