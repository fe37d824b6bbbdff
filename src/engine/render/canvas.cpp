/*
 * Turns shapes, images and text into coloured triangles, gathered in batches whose order is the
 * drawing order. Drawing calls append to the batch that _batch picks from the texture and the
 * innermost clip, so a clip affects only what is drawn while it is on the stack. Rounded boxes,
 * circles and rings are built from outlines with matching points: fans fill them, bands join them,
 * and a last band fading to zero alpha softens the edge. Text takes its quads from the font's
 * glyph pages, one pass for the outline and one for the fill.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/text/font.h"

namespace tob {

namespace {

constexpr float PI = 3.14159265358979f;
// Points per rounded corner; fixed so that inner and outer outlines pair up point for point.
constexpr int CORNER_POINTS = 9;
// Width of the fade at anti-aliased edges, in canvas pixels.
constexpr float FEATHER = 1.0f;

struct Outline {
    std::vector<glm::vec2> points;
    std::vector<glm::vec2> normals;  // outward, unit length
};

// Rectangles that don't meet give size zero, not a negative one: x ranges 0..10 and 20..30 give lo
// 20, hi 10 and width 0.
Rect2 intersect(Rect2 a, Rect2 b) {
    glm::vec2 lo = glm::max(a.pos, b.pos);
    glm::vec2 hi = glm::min(a.pos + a.size, b.pos + b.size);
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Exact float comparison will do, as a near miss only starts another batch.
bool same_rect(Rect2 a, Rect2 b) {
    return a.pos == b.pos && a.size == b.size;
}

// A rounded rectangle traced clockwise on screen (y down), corners TL, TR, BR, BL.
Outline rounded_outline(Rect2 r, glm::vec4 radius) {
    // Half the shorter side keeps neighbouring corners from overlapping: a 40 by 20 box caps each
    // radius at 10. The size must not be negative, or the clamp's bounds would cross.
    float limit = 0.5f * std::min(r.size.x, r.size.y);
    std::array<float, 4> rad{};
    for (int i = 0; i < 4; ++i) rad[i] = std::clamp(radius[i], 0.0f, limit);
    std::array<glm::vec2, 4> centres{
        glm::vec2(r.pos.x + rad[0], r.pos.y + rad[0]),
        glm::vec2(r.pos.x + r.size.x - rad[1], r.pos.y + rad[1]),
        glm::vec2(r.pos.x + r.size.x - rad[2], r.pos.y + r.size.y - rad[2]),
        glm::vec2(r.pos.x + rad[3], r.pos.y + r.size.y - rad[3]),
    };
    // With y down, growing angles turn clockwise: PI points left and 1.5 PI up, so the first
    // corner runs from the left edge to the top edge.
    std::array<float, 4> start_angle{PI, 1.5f * PI, 0.0f, 0.5f * PI};
    Outline o;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < CORNER_POINTS; ++i) {
            // Dividing by one less than the count includes both ends of the quarter turn, in steps
            // of 11.25 degrees. A zero radius still gives nine points, all in one place but with
            // different normals.
            float a = start_angle[c] + 0.5f * PI * float(i) / float(CORNER_POINTS - 1);
            glm::vec2 n(std::cos(a), std::sin(a));
            o.points.push_back(centres[c] + n * rad[c]);
            o.normals.push_back(n);
        }
    }
    return o;
}

// Radius 20 gives 15 + 12 = 27 segments; from radius 112 on the count stays at 96.
int circle_segments(float radius) {
    return std::clamp(int(radius * 0.75f) + 12, 12, 96);
}

}  // namespace

void Canvas::clear() {
    _batches.clear();
    _clips.clear();
    _label_keep_out.clear();
}

// Only the last batch may be continued: adding to an earlier one would put the new shape beneath
// what was drawn since. The reference holds until another batch is added, which may move the
// vector's elements.
CanvasBatch& Canvas::_batch(const std::shared_ptr<const Image>& tex) {
    bool clipped = !_clips.empty();
    Rect2 clip = clipped ? _clips.back() : Rect2{};
    if (!_batches.empty()) {
        CanvasBatch& last = _batches.back();
        if (last.texture == tex && last.clipped == clipped && (!clipped || same_rect(last.clip, clip)))
            return last;
    }
    CanvasBatch& b = _batches.emplace_back();
    b.texture = tex;
    b.clipped = clipped;
    b.clip = clip;
    return b;
}

namespace {

void push_tri(std::vector<CanvasVertex>& v, CanvasVertex a, CanvasVertex b, CanvasVertex c) {
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
}

// Corners go around the quad in order, as the split runs along the diagonal from a to c.
void push_quad(std::vector<CanvasVertex>& v, CanvasVertex a, CanvasVertex b, CanvasVertex c, CanvasVertex d) {
    push_tri(v, a, b, c);
    push_tri(v, a, c, d);
}

CanvasVertex cv(glm::vec2 p, glm::vec4 c, glm::vec2 uv = glm::vec2(0.0f)) {
    return {p, uv, c};
}

// Fills a convex outline as a fan around its centroid.
void fill_convex(std::vector<CanvasVertex>& v, const std::vector<glm::vec2>& pts, glm::vec4 c) {
    if (pts.size() < 3) return;
    glm::vec2 centre(0.0f);
    for (glm::vec2 p : pts) centre += p;
    centre /= float(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
        push_tri(v, cv(centre, c), cv(pts[i], c), cv(pts[(i + 1) % pts.size()], c));
}

// A closed band between two outlines with the same number of points.
void band(std::vector<CanvasVertex>& v, const std::vector<glm::vec2>& inner, glm::vec4 ci,
          const std::vector<glm::vec2>& outer, glm::vec4 co) {
    // The outer outline is indexed with the inner one's count, so it must have at least as many
    // points.
    size_t n = inner.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        push_quad(v, cv(inner[i], ci), cv(outer[i], co), cv(outer[j], co), cv(inner[j], ci));
    }
}

std::vector<glm::vec2> offset(const Outline& o, float d) {
    std::vector<glm::vec2> out(o.points.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = o.points[i] + o.normals[i] * d;
    return out;
}

// Keeps the colour and drops only alpha, so a fade changes opacity and not hue.
glm::vec4 transparent(glm::vec4 c) {
    return {c.r, c.g, c.b, 0.0f};
}

}  // namespace

void Canvas::rect(Rect2 r, glm::vec4 color) {
    gradient_rect(r, color, color, true);
}

void Canvas::gradient_rect(Rect2 r, glm::vec4 c0, glm::vec4 c1, bool horizontal) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    glm::vec2 a = r.pos, b = r.pos + r.size;
    // Top left is c0 and bottom right c1 either way; the direction decides only the other two
    // corners.
    glm::vec4 tl = c0, tr = horizontal ? c1 : c0, br = c1, bl = horizontal ? c0 : c1;
    push_quad(_batch(nullptr).vertices, cv(a, tl), cv({b.x, a.y}, tr), cv(b, br), cv({a.x, b.y}, bl));
}

void Canvas::style_box(Rect2 r, const StyleBox& sb) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    auto& v = _batch(nullptr).vertices;
    Outline outer = rounded_outline(r, sb.corner_radius);
    bool has_border = sb.border_color.a > 0.0f &&
                      (sb.border.x > 0 || sb.border.y > 0 || sb.border.z > 0 || sb.border.w > 0);
    // Border widths are left, top, right, bottom; corner radii shrink by the wider adjoining side.
    glm::vec4 bw = has_border ? sb.border : glm::vec4(0.0f);
    // Borders wider than the box leave an empty inside: width 10 with 8 on both sides would be -6
    // and becomes 0.
    Rect2 inner_rect{r.pos + glm::vec2(bw.x, bw.y),
                     glm::max(r.size - glm::vec2(bw.x + bw.z, bw.y + bw.w), glm::vec2(0.0f))};
    // A top-left radius of 12 with a left border of 2 and a top border of 4 leaves an inner radius
    // of 8.
    glm::vec4 inner_radius =
        glm::max(sb.corner_radius - glm::vec4(std::max(bw.x, bw.y), std::max(bw.z, bw.y),
                                              std::max(bw.z, bw.w), std::max(bw.x, bw.w)),
                 glm::vec4(0.0f));
    Outline inner = has_border ? rounded_outline(inner_rect, inner_radius) : outer;

    // The background stops at the border's inner edge, so it doesn't show through a translucent
    // border.
    if (sb.bg.a > 0.0f) fill_convex(v, inner.points, sb.bg);
    if (has_border) band(v, inner.points, sb.border_color, outer.points, sb.border_color);
    if (sb.anti_aliased) {
        glm::vec4 edge = has_border ? sb.border_color : sb.bg;
        // The fade lies outside the rectangle, so the box covers up to one canvas pixel more on
        // each side.
        if (edge.a > 0.0f) band(v, outer.points, edge, offset(outer, FEATHER), transparent(edge));
    }
}

void Canvas::circle(glm::vec2 center, float radius, glm::vec4 color) {
    if (radius <= 0.0f) return;
    auto& v = _batch(nullptr).vertices;
    int n = circle_segments(radius);
    std::vector<glm::vec2> rim(n), fade(n);
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * PI * float(i) / float(n);
        glm::vec2 d(std::cos(a), std::sin(a));
        rim[i] = center + d * radius;
        fade[i] = center + d * (radius + FEATHER);
    }
    fill_convex(v, rim, color);
    band(v, rim, color, fade, transparent(color));
}

void Canvas::ring(glm::vec2 center, float inner_radius, float outer_radius, glm::vec4 color) {
    inner_radius = std::max(inner_radius, 0.0f);
    if (outer_radius <= inner_radius) return;
    auto& v = _batch(nullptr).vertices;
    int n = circle_segments(outer_radius);
    std::vector<glm::vec2> in_fade(n), in(n), out(n), out_fade(n);
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * PI * float(i) / float(n);
        glm::vec2 d(std::cos(a), std::sin(a));
        // An inner radius below the feather width would turn negative here and cross the centre.
        in_fade[i] = center + d * std::max(inner_radius - FEATHER, 0.0f);
        in[i] = center + d * inner_radius;
        out[i] = center + d * outer_radius;
        out_fade[i] = center + d * (outer_radius + FEATHER);
    }
    // With no hole there is no inner edge to fade; the next band then starts at the centre and
    // fills a disc.
    if (inner_radius > 0.0f) band(v, in_fade, transparent(color), in, color);
    band(v, in, color, out, color);
    band(v, out, color, out_fade, transparent(color));
}

void Canvas::polygon(const std::vector<glm::vec2>& points, glm::vec4 color) {
    if (points.size() < 3) return;
    auto& v = _batch(nullptr).vertices;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        push_tri(v, cv(points[0], color), cv(points[i], color), cv(points[i + 1], color));
}

void Canvas::image(Rect2 r, std::shared_ptr<const Image> img, glm::vec4 modulate, Rect2 uv) {
    // A null image must stop here, since a batch without a texture means plain colour.
    if (!img || r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    glm::vec2 a = r.pos, b = r.pos + r.size;
    glm::vec2 ua = uv.pos, ub = uv.pos + uv.size;
    push_quad(_batch(img).vertices, cv(a, modulate, ua), cv({b.x, a.y}, modulate, {ub.x, ua.y}),
              cv(b, modulate, ub), cv({a.x, b.y}, modulate, {ua.x, ub.y}));
}

void Canvas::text(Font& font, glm::vec2 baseline, std::string_view utf8, int size, glm::vec4 color,
                  int outline, glm::vec4 outline_color) {
    std::u32string cps = utf8_decode(utf8);
    // Everything below is in screen pixels until the quads go back to canvas pixels.
    const float k = pixel_scale > 0.0f ? pixel_scale : 1.0f;
    // Size 12 at scale 1.5 is rasterised at 18 pixels; a tiny scale still leaves one.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * k)));
    const int outline_px =
        outline > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * k))) : 0;
    auto draw_pass = [&](int stroke, glm::vec4 c) {
        glm::vec2 pen = baseline * k;
        char32_t prev = 0;
        for (char32_t cp : cps) {
            if (cp == U'\n') {
                // Clearing prev as well keeps kerning from reaching across the line break.
                pen = {baseline.x * k, pen.y + font.line_height(px)};
                prev = 0;
                continue;
            }
            if (prev) pen.x += font.kerning(prev, cp, px);
            const Glyph& g = font.glyph(cp, px, stroke);
            if (g.page && g.size.x > 0.0f && g.size.y > 0.0f) {
                // Only the drawn position is rounded, not the pen, so rounding errors don't add up
                // along the line. At scale 2, a pen at 10.4 with offset 1 lands on (10 + 1) / 2 =
                // 5.5 canvas pixels.
                const glm::vec2 a = (glm::round(pen) + g.offset) / k, b = a + g.size / k;
                // The batch is looked up for each glyph because the page can change within a
                // string.
                push_quad(_batch(g.page).vertices, cv(a, c, g.uv0), cv({b.x, a.y}, c, {g.uv1.x, g.uv0.y}),
                          cv(b, c, g.uv1), cv({a.x, b.y}, c, {g.uv0.x, g.uv1.y}));
            }
            // The pen always follows the fill glyph so outline and fill line up.
            pen.x += stroke ? font.glyph(cp, px, 0).advance : g.advance;
            prev = cp;
        }
    };
    // The whole outline goes first, or one glyph's outline would cover its neighbour's fill.
    if (outline_px > 0 && outline_color.a > 0.0f) draw_pass(outline_px, outline_color);
    draw_pass(0, color);
}

void Canvas::push_clip(Rect2 r) {
    // Storing the intersection means a nested clip can only narrow the one around it, and the top
    // entry alone is enough for _batch.
    _clips.push_back(_clips.empty() ? r : intersect(_clips.back(), r));
}

void Canvas::pop_clip() {
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace tob
