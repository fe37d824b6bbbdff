#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

// An RGBA8 picture painted in memory (avatar faces, glyph atlases). Row 0 is the top row.
// `revision` grows with every change so that a renderer knows when to upload it again.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t revision = 0;

    Image() = default;
    Image(int w, int h, glm::vec4 fill = glm::vec4(0.0f));

    glm::vec4 get_pixel(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void set_pixel(int x, int y, glm::vec4 c);
    // Fills the rectangle clipped to the image.
    void fill_rect(int x, int y, int w, int h, glm::vec4 c);
};

}  // namespace tob
