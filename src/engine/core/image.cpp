/*
 * Keeps a picture as rows of bytes, converts colours to and from floats, and counts revisions.
 * Painting through set_pixel or fill_rect raises the revision without saying where, while
 * mark_changed also records a rectangle. changed_since walks those records from the newest back
 * and gives up at a revision that has none.
 */
#include "engine/core/image.h"

#include <algorithm>
#include <cmath>

namespace tob {

namespace {
// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t to_byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image::Image(int w, int h, glm::vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Widened before multiplying, so that the byte count of a large picture does not overflow int.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // New pixels are already zero: large blank pictures need no fill.
    if (fill != glm::vec4(0.0f)) fill_rect(0, 0, width, height, fill);
}

Image Image::coverage(int w, int h) {
    Image img;
    img.width = std::max(w, 0);
    img.height = std::max(h, 0);
    img.channels = 1;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    return img;
}

glm::vec4 Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    // In an RGBA image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t at = (static_cast<size_t>(y) * width + x) * channels;
    if (channels == 1) return glm::vec4(1.0f, 1.0f, 1.0f, pixels[at] / 255.0f);
    const uint8_t* p = &pixels[at];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::set_pixel(int x, int y, glm::vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
    if (channels == 1) {
        p[0] = to_byte(c.a);
    } else {
        p[0] = to_byte(c.r);
        p[1] = to_byte(c.g);
        p[2] = to_byte(c.b);
        p[3] = to_byte(c.a);
    }
    ++revision;
}

void Image::fill_rect(int x, int y, int w, int h, glm::vec4 c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The far edges are exclusive: x = -2 with w = 5 fills columns 0 to 2. A rectangle wholly
    // outside paints nothing but still counts as a revision.
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    const uint8_t rgba[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    // A coverage image takes the alpha byte alone.
    const uint8_t* value = channels == 1 ? rgba + 3 : rgba;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            std::copy(value, value + channels, &pixels[(static_cast<size_t>(yy) * width + xx) * channels]);
    ++revision;
}

void Image::mark_changed(PixelRect r) {
    ++revision;
    if (_changes.size() == KEPT_CHANGES) _changes.erase(_changes.begin());
    _changes.emplace_back(revision, r);
}

std::optional<PixelRect> Image::changed_since(uint64_t since) const {
    // An empty rectangle means nothing to copy, unlike nullopt, which means the changes are
    // unknown.
    if (since >= revision) return PixelRect{};
    // Known only when every revision after `since` is one of the kept changes.
    uint64_t want = revision;
    // Starts inside out, so that the first rectangle sets both corners.
    glm::ivec2 lo(width, height), hi(0);
    for (auto it = _changes.rbegin(); it != _changes.rend() && want > since; ++it, --want) {
        // With revision 7, records for 7 and 5 and `since` 4, the walk wants 6, meets 5 and gives
        // up.
        if (it->first != want) return std::nullopt;
        const PixelRect& r = it->second;
        lo = glm::min(lo, glm::ivec2(r.x, r.y));
        hi = glm::max(hi, glm::ivec2(r.x + r.w, r.y + r.h));
    }
    // The records ran out before reaching `since`.
    if (want > since) return std::nullopt;
    lo = glm::clamp(lo, glm::ivec2(0), glm::ivec2(width, height));
    // Bounded below by `lo`, so that the size cannot be negative.
    hi = glm::clamp(hi, lo, glm::ivec2(width, height));
    return PixelRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace tob
