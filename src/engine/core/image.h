#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A picture painted in memory (avatar faces, glyph atlases). Row 0 is the top row. Most are RGBA8;
// a coverage image has one byte per pixel and reads as white with that alpha.
// `revision` grows with every change so that a renderer knows when to upload it again.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;             // 4 (RGBA) or 1 (coverage)
    std::vector<uint8_t> pixels;  // width * height * channels
    uint64_t revision = 0;

    Image() = default;
    Image(int w, int h, glm::vec4 fill = glm::vec4(0.0f));
    // A blank single-channel picture.
    static Image coverage(int w, int h);

    glm::vec4 get_pixel(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void set_pixel(int x, int y, glm::vec4 c);
    // Fills the rectangle clipped to the image.
    void fill_rect(int x, int y, int w, int h, glm::vec4 c);

    // A new revision that changed `r` alone, written into `pixels` by the caller; an uploader that
    // holds an earlier revision then copies only what changed since.
    void mark_changed(PixelRect r);
    // The bounds of every change after revision `since`; empty when some of them are not known
    // (the whole picture is to be taken again).
    std::optional<PixelRect> changed_since(uint64_t since) const;

  private:
    static constexpr size_t KEPT_CHANGES = 256;
    std::vector<std::pair<uint64_t, PixelRect>> _changes;  // the latest known, oldest first
};

}  // namespace tob
