#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {

class Font;

struct Rect2 {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    bool contains(glm::vec2 p) const {
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
};

// A panel's look: background, border widths (left, top, right, bottom), corner radii
// (top-left, top-right, bottom-right, bottom-left) and content margins.
struct StyleBox {
    glm::vec4 bg{0.0f};
    glm::vec4 border_color{0.0f};
    glm::vec4 border{0.0f};
    glm::vec4 corner_radius{0.0f};
    glm::vec4 content_margin{0.0f};
    bool anti_aliased = true;
};

struct CanvasVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// A run of triangles sharing one texture (none: plain colour) and one clip rectangle.
struct CanvasBatch {
    std::shared_ptr<const Image> texture;
    Rect2 clip;
    bool clipped = false;
    std::vector<CanvasVertex> vertices;
};

// 2D drawing in canvas pixels, tessellated on the CPU into batches that the renderer plays back
// above the 3D view. Later calls draw on top of earlier ones.
class Canvas {
  public:
    void clear();
    void rect(Rect2 r, glm::vec4 color);
    void style_box(Rect2 r, const StyleBox& sb);
    // Colour c0 at the start and c1 at the end, along x (horizontal) or y.
    void gradient_rect(Rect2 r, glm::vec4 c0, glm::vec4 c1, bool horizontal);
    void circle(glm::vec2 center, float radius, glm::vec4 color);
    void ring(glm::vec2 center, float inner_radius, float outer_radius, glm::vec4 color);
    // A convex or star-shaped polygon filled from its first point.
    void polygon(const std::vector<glm::vec2>& points, glm::vec4 color);
    void image(Rect2 r, std::shared_ptr<const Image> img, glm::vec4 modulate = glm::vec4(1.0f),
               Rect2 uv = {{0, 0}, {1, 1}});
    // Text with its first line's baseline at `baseline`; an outline of `outline` pixels is drawn beneath.
    // Glyphs are rasterised at the size they will be shown at on screen (size times `pixel_scale`)
    // and placed on whole screen pixels, so small text stays sharp instead of being shrunk.
    void text(Font& font, glm::vec2 baseline, std::string_view utf8, int size, glm::vec4 color,
              int outline = 0, glm::vec4 outline_color = glm::vec4(0, 0, 0, 1));
    void push_clip(Rect2 r);
    void pop_clip();

    const std::vector<CanvasBatch>& batches() const { return _batches; }

    // Areas drawn this frame that the 3D view's labels keep off (Label3D::keep_clear), in canvas
    // pixels.
    void keep_labels_off(Rect2 r) { _label_keep_out.push_back(r); }
    const std::vector<Rect2>& label_keep_out() const { return _label_keep_out; }

    // Screen pixels per canvas pixel, for the text drawn from now on.
    float pixel_scale = 1.0f;

  private:
    CanvasBatch& _batch(const std::shared_ptr<const Image>& tex);
    std::vector<CanvasBatch> _batches;
    std::vector<Rect2> _clips;
    std::vector<Rect2> _label_keep_out;
};

}  // namespace tob
