#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {
class Font;
}

namespace gallery {

// A grid of equal cells, each a picture with a caption strip beneath it.
class ContactSheet {
  public:
    ContactSheet(int columns, int rows, glm::ivec2 cell, int caption_height);
    // Places `picture` (cell-sized) in cell (col, row) and writes `caption` under it.
    void put(int col, int row, const tob::Image& picture, std::string_view caption, tob::Font* font);
    // Writes a heading line across the top.
    void title(std::string_view text, tob::Font* font);
    bool write_png(const std::string& path) const;
    const tob::Image& image() const { return _img; }

  private:
    void _text(glm::ivec2 baseline, std::string_view text, int size, glm::vec3 colour, tob::Font* font);
    tob::Image _img;
    glm::ivec2 _cell;
    int _caption;
    int _top;
};

}  // namespace gallery
