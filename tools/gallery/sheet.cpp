#include "sheet.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/screenshot.h"
#include "engine/text/font.h"

namespace gallery {

namespace {
constexpr int TITLE_HEIGHT = 40;
constexpr glm::vec4 PAPER{0.93f, 0.93f, 0.9f, 1.0f};
}  // namespace

ContactSheet::ContactSheet(int columns, int rows, glm::ivec2 cell, int caption_height)
    : _img(columns * cell.x, TITLE_HEIGHT + rows * (cell.y + caption_height), PAPER),
      _cell(cell),
      _caption(caption_height),
      _top(TITLE_HEIGHT) {}

void ContactSheet::put(int col, int row, const tob::Image& picture, std::string_view caption,
                       tob::Font* font) {
    const int x0 = col * _cell.x, y0 = _top + row * (_cell.y + _caption);
    for (int y = 0; y < std::min(picture.height, _cell.y); ++y)
        std::memcpy(&_img.pixels[(static_cast<size_t>(y0 + y) * _img.width + x0) * 4],
                    &picture.pixels[static_cast<size_t>(y) * picture.width * 4],
                    static_cast<size_t>(std::min(picture.width, _cell.x)) * 4);
    // A thin frame keeps neighbouring cells apart.
    _img.fill_rect(x0, y0, _cell.x, 1, {0.6f, 0.6f, 0.6f, 1});
    _img.fill_rect(x0, y0, 1, _cell.y + _caption, {0.6f, 0.6f, 0.6f, 1});
    _text({x0 + 6, y0 + _cell.y + _caption - 9}, caption, 18, {0.1f, 0.1f, 0.12f}, font);
}

void ContactSheet::title(std::string_view text, tob::Font* font) {
    _text({10, TITLE_HEIGHT - 12}, text, 24, {0.1f, 0.1f, 0.3f}, font);
}

void ContactSheet::_text(glm::ivec2 baseline, std::string_view text, int size, glm::vec3 colour,
                         tob::Font* font) {
    if (!font) return;
    float pen = static_cast<float>(baseline.x);
    for (char32_t cp : tob::utf8_decode(text)) {
        const tob::Glyph& g = font->glyph(cp, size);
        if (g.page) {
            const int gx = static_cast<int>(pen + g.offset.x), gy = baseline.y + static_cast<int>(g.offset.y);
            const int u0 = static_cast<int>(g.uv0.x * g.page->width),
                      v0 = static_cast<int>(g.uv0.y * g.page->height);
            for (int y = 0; y < static_cast<int>(g.size.y); ++y)
                for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
                    const float a = g.page->get_pixel(u0 + x, v0 + y).a;
                    if (a <= 0.0f) continue;
                    const glm::vec4 under = _img.get_pixel(gx + x, gy + y);
                    _img.set_pixel(gx + x, gy + y, glm::vec4(glm::mix(glm::vec3(under), colour, a), 1.0f));
                }
        }
        pen += g.advance;
    }
}

bool ContactSheet::write_png(const std::string& path) const {
    return tob::save_png(_img, path);
}

}  // namespace gallery
