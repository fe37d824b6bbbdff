/*
 * Paints into a row-by-row buffer of four bytes per pixel, converting float colours to bytes on
 * writing and back on reading. Writes raise the revision, by which a holder of a copy can tell
 * that it is stale.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

namespace tob {

namespace {
// Rounds to the nearest step: 0.5 becomes 128, which get_pixel() returns as about 0.502.
uint8_t to_byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image::Image(int w, int h, glm::vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // New pixels are already zero: large blank atlases need no fill.
    if (fill != glm::vec4(0.0f)) fill_rect(0, 0, width, height, fill);
}

glm::vec4 Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::set_pixel(int x, int y, glm::vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
    ++revision;
}

// With x -2 and w 5, columns 0 to 2 are filled. A rectangle wholly outside runs no loop but still
// raises the revision.
void Image::fill_rect(int x, int y, int w, int h, glm::vec4 c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    const uint8_t rgba[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            std::copy(rgba, rgba + 4, &pixels[(static_cast<size_t>(yy) * width + xx) * 4]);
    ++revision;
}

}  // namespace tob
