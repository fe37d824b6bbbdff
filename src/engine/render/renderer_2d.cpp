// The renderer's flat drawing: 3D labels as camera-facing glyph quads, and the interface's canvas
// batches above the 3D view.
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/renderer.h"
#include "engine/text/font.h"

namespace tob {

namespace {

// Positions are already in world space: layout_label applies the label's axes and scale on the
// CPU, so a single view-projection matrix serves all labels of a frame.
struct LabelVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// The flat shader's u_mode values.
enum FlatMode { FLAT_COLOUR = 0, FLAT_STRAIGHT = 1, FLAT_PREMULTIPLIED = 2, FLAT_COVERAGE = 3 };

// One channel is read as coverage, to be tinted by the vertex colour; other images count as
// straight alpha. Pictures of embedded views never reach this choice, because _draw_overlays takes
// FLAT_PREMULTIPLIED for them first.
FlatMode texture_mode(const Image& img) {
    return img.channels == 1 ? FLAT_COVERAGE : FLAT_STRAIGHT;
}

using PageBatches = std::map<const Image*, std::pair<std::shared_ptr<const Image>, std::vector<LabelVertex>>>;

// Quads of every glyph of the label's text, centred on its origin, in pixels with y down.
void layout_label(Font& font, const Label3D& label, int outline, glm::vec4 color, const glm::vec3& origin,
                  const glm::vec3& right, const glm::vec3& up, float units_per_px, PageBatches& out) {
    const int size = label.font_size;
    const float line_h = font.line_height(size);
    // The pieces are views into label.text, split without dropping empty lines: "a\n\nb" gives
    // three lines, and text without a newline gives one.
    std::vector<std::string_view> lines;
    std::string_view rest = label.text;
    for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
        lines.push_back(rest.substr(0, nl));
    lines.push_back(rest);
    const float block_h = line_h * static_cast<float>(lines.size());
    // The block is centred vertically, then moved down by the ascent to reach the first baseline.
    // With two lines of height 20 and an ascent of 15, the block is 40 high and the baselines lie
    // at -5 and 15.
    float baseline = -block_h * 0.5f + font.ascent(size);
    for (std::string_view line : lines) {
        // Each line is centred by itself: one measuring 50 pixels starts at -25.
        float pen = -font.measure(line, size) * 0.5f;
        char32_t prev = 0;
        for (char32_t cp : utf8_decode(line)) {
            if (prev) pen += font.kerning(prev, cp, size);
            prev = cp;
            const Glyph& g = font.glyph(cp, size, outline);
            // A glyph without a page adds no quad but still advances the pen below.
            if (g.page) {
                // Quads are grouped by glyph page so that each page costs one draw. The raw
                // pointer is the key, while the shared pointer stored beside it keeps the page
                // alive until the batch is drawn.
                auto& batch = out[g.page.get()];
                batch.first = g.page;
                const glm::vec2 p0 = glm::vec2(pen, baseline) + g.offset, p1 = p0 + g.size;
                // Layout runs with y down but `up` points up in the world, hence the minus.
                auto at = [&](float x, float y) { return origin + (right * x - up * y) * units_per_px; };
                const LabelVertex a{at(p0.x, p0.y), {g.uv0.x, g.uv0.y}, color};
                const LabelVertex b{at(p1.x, p0.y), {g.uv1.x, g.uv0.y}, color};
                const LabelVertex c{at(p1.x, p1.y), {g.uv1.x, g.uv1.y}, color};
                const LabelVertex d{at(p0.x, p1.y), {g.uv0.x, g.uv1.y}, color};
                batch.second.insert(batch.second.end(), {a, b, c, a, c, d});
            }
            pen += g.advance;
        }
        baseline += line_h;
    }
}

}  // namespace

GLuint Renderer::_image_texture(const std::shared_ptr<const Image>& img, bool linear, bool* premultiplied) {
    *premultiplied = false;
    auto vp = _viewports.find(img.get());
    // An address alone does not identify an image, since a new one can be allocated where a dead
    // one lay. The weak pointer must still lock to this very image before the view's rendered
    // texture is used in its place; `linear` has no effect then.
    if (vp != _viewports.end() && vp->second.stand_in.lock() == img) {
        *premultiplied = true;
        return vp->second.target.texture();
    }
    return _cache.texture(img, linear);
}

namespace {

// Where a label is drawn: its origin and size in the world, and its rectangle on screen as
// fractions of the view (none behind the camera).
struct LabelPlace {
    const LabelDraw* draw;
    glm::vec3 origin, right, up;
    float units, distance;
    float height = 0.0f;  // of the text block, in world units
    // Also empty for labels that don't ask to keep clear; those are drawn at their own place,
    // without a lift.
    std::optional<ScreenBox> box;
};

std::optional<ScreenBox> screen_box(const glm::mat4& view_proj, const glm::vec3& centre,
                                    const glm::vec3& half_x, const glm::vec3& half_y) {
    // Starts inside out, so the first corner sets both min and max.
    ScreenBox b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const glm::vec4 c = view_proj * glm::vec4(centre + half_x * sx + half_y * sy, 1.0f);
            // One corner at or behind the camera's plane voids the whole box, as dividing by such
            // a w would mirror the point or blow it up.
            if (c.w <= 1e-4f) return std::nullopt;
            // Maps clip space to fractions with y down: x from -1..1 to 0..1, and the top edge, y
            // = 1, to 0.
            const glm::vec2 p{c.x / c.w * 0.5f + 0.5f, 0.5f - c.y / c.w * 0.5f};
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    return b;
}

}  // namespace

void Renderer::_draw_labels(const WorldFrame& wf, const CameraView& cam) {
    if (!_font || wf.labels.empty()) return;
    // Labels that keep clear lie at most this many of their heights above their place, with this
    // much air (a fraction of the view's height) between them.
    constexpr float MAX_LIFT = 2.0f, GAP = 0.004f;
    const glm::vec3 eye = glm::vec3(cam.world[3]);
    const glm::mat4 view_proj = cam.projection_matrix() * cam.view();
    std::vector<LabelPlace> places;
    for (const LabelDraw& l : wf.labels) {
        const Label3D& label = *l.label;
        LabelPlace p{&l, glm::vec3(l.world[3]), {}, {}, 0.0f, 0.0f, 0.0f, std::nullopt};
        // A billboard borrows the camera's axes and so stays parallel to the view plane.
        // Normalizing drops any scale from the axes; the label's own scale comes back through the
        // length of its Y axis, passed to units_per_pixel.
        const glm::mat4& basis = label.billboard ? cam.world : l.world;
        p.right = glm::normalize(glm::vec3(basis[0]));
        p.up = glm::normalize(glm::vec3(basis[1]));
        p.distance = glm::length(p.origin - eye);
        p.units = label.units_per_pixel(glm::length(glm::vec3(l.world[1])), p.distance);
        if (label.keep_clear) {
            float width = 0.0f;
            int lines = 1;
            std::string_view rest = label.text;
            for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos;
                 rest.remove_prefix(nl + 1), ++lines)
                width = std::max(width, _font->measure(rest.substr(0, nl), label.font_size));
            width = std::max(width, _font->measure(rest, label.font_size));
            p.height = _font->line_height(label.font_size) * static_cast<float>(lines) * p.units;
            p.box =
                screen_box(view_proj, p.origin, p.right * (width * 0.5f * p.units), p.up * (p.height * 0.5f));
            // A label that must keep clear but has no valid box is dropped here, so further down
            // an empty box can only mean that no clearing was asked for.
            if (!p.box) continue;
        }
        places.push_back(p);
    }
    // Nearest first for the room on screen, farthest first for drawing.
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.distance < b.distance; });
    // Filled in the nearest-first order of `places`, skipping labels without a box. The loop below
    // depends on this order: `k` advances only on labels with a box, to pair each with its own
    // lift.
    std::vector<ScreenBox> boxes;
    for (const LabelPlace& p : places)
        if (p.box) boxes.push_back(*p.box);
    const std::vector<std::optional<float>> lifts = place_labels(boxes, _label_keep_out, MAX_LIFT, GAP);
    std::vector<LabelPlace> shown;
    for (size_t i = 0, k = 0; i < places.size(); ++i) {
        LabelPlace p = places[i];
        if (p.box) {
            const std::optional<float> lift = lifts[k++];
            if (!lift) continue;
            // A lift in fractions of the view's height, turned into world units at the label.
            const float box_h = p.box->max.y - p.box->min.y;
            // With a box 0.05 of the view high, a lift of 0.1 is two box heights, so a block 0.4
            // units high rises by 0.8 units.
            if (box_h > 0.0f) p.origin += p.up * (*lift / box_h * p.height);
        }
        shown.push_back(p);
    }
    // Blending needs the farther labels drawn first, because depth writes are off and cannot sort
    // them.
    std::reverse(shown.begin(), shown.end());

    _flat.use();
    _flat.set("u_mvp", view_proj);
    _flat.set("u_texture", 0);
    // Labels draw glyph pages alone.
    _flat.set("u_mode", FLAT_COVERAGE);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_flat_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _flat_vbo);
    for (const LabelPlace& p : shown) {
        const Label3D& label = *p.draw->label;
        PageBatches outline_quads, fill_quads;
        if (label.outline_size > 0) {
            glm::vec4 oc = label.outline_modulate;
            // The outline fades along with the text: an outline alpha of 0.5 under a label alpha
            // of 0.5 gives 0.25.
            oc.a *= label.modulate.a;
            layout_label(*_font, label, label.outline_size, oc, p.origin, p.right, p.up, p.units,
                         outline_quads);
        }
        layout_label(*_font, label, 0, label.modulate, p.origin, p.right, p.up, p.units, fill_quads);
        if (label.no_depth_test)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        // Outlines of the whole label go first, so that no glyph's outline covers a neighbour's
        // fill.
        for (auto* batches : {&outline_quads, &fill_quads})
            for (auto& [key, batch] : *batches) {
                glBindTexture(GL_TEXTURE_2D, _cache.texture(batch.first, true));
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(batch.second.size() * sizeof(LabelVertex)),
                             batch.second.data(), GL_STREAM_DRAW);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.second.size()));
                ++_stats.draw_calls;
            }
        ++_stats.labels;
    }
    glBindVertexArray(0);
    // Depth writes must come back on, since glClear leaves the depth buffer untouched while the
    // mask is off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void Renderer::_draw_overlays(const FrameDesc& frame) {
    size_t total = 0;
    for (const Canvas* c : frame.overlays)
        for (const CanvasBatch& b : c->batches()) total += b.vertices.size();
    if (total == 0) return;
    // Batches are packed into one buffer in the order the draw loop walks them, which lets `first`
    // find each batch by adding up counts. Both loops must keep the same order.
    std::vector<CanvasVertex> all;
    all.reserve(total);
    for (const Canvas* c : frame.overlays)
        for (const CanvasBatch& b : c->batches()) all.insert(all.end(), b.vertices.begin(), b.vertices.end());

    const float s = frame.canvas_scale > 0.0f ? frame.canvas_scale : 1.0f;
    // A 1920x1080 window at scale 2 gives a canvas of 960x540. The projection below puts y = 0 at
    // the top.
    const glm::vec2 extent = glm::vec2(frame.size) / s;
    _flat.use();
    _flat.set("u_mvp", glm::ortho(0.0f, extent.x, extent.y, 0.0f, -1.0f, 1.0f));
    _flat.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_canvas_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _canvas_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(CanvasVertex)), all.data(),
                 GL_STREAM_DRAW);
    GLint first = 0;
    for (const Canvas* c : frame.overlays)
        for (const CanvasBatch& b : c->batches()) {
            const auto count = static_cast<GLsizei>(b.vertices.size());
            if (count == 0) continue;
            if (b.clipped) {
                // The clip is rounded outward to whole pixels, so partly covered edge pixels stay
                // visible. At scale 1.5, a clip from 10 to 31 spans 15 to 46.5 and becomes 15 to
                // 47.
                const glm::ivec2 p0 = glm::ivec2(glm::floor(b.clip.pos * s));
                const glm::ivec2 p1 = glm::ivec2(glm::ceil((b.clip.pos + b.clip.size) * s));
                glEnable(GL_SCISSOR_TEST);
                // glScissor counts y from the bottom, so the clip's lower edge is subtracted from
                // the window's height. Negative sizes are a GL error, hence the clamp to zero.
                glScissor(p0.x, frame.size.y - p1.y, std::max(p1.x - p0.x, 0), std::max(p1.y - p0.y, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            FlatMode mode = FLAT_COLOUR;
            if (b.texture) {
                bool premultiplied = false;
                glBindTexture(GL_TEXTURE_2D, _image_texture(b.texture, true, &premultiplied));
                mode = premultiplied ? FLAT_PREMULTIPLIED : texture_mode(*b.texture);
            }
            _flat.set("u_mode", mode);
            glDrawArrays(GL_TRIANGLES, first, count);
            first += count;
            ++_stats.draw_calls;
            ++_stats.canvas_batches;
        }
    // The last batch may have left its clip on, and a scissor would also limit later clears and
    // draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace tob
