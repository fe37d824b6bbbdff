#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {

// Coverage pages shared by every size and outline width of a font. Cells go on shelves of about
// their own height, so small and large glyphs share a page without wasting its rows; a page is
// made only when no shelf of any page has room.
class GlyphAtlas {
  public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int PAD = 1;  // blank texels between cells so bilinear sampling never bleeds

    struct Cell {
        std::shared_ptr<Image> page;
        glm::ivec2 at{0};
    };
    // Reserves a w x h cell; a null page when it can never fit.
    Cell place(int w, int h);
    // Copies 8-bit coverage rows into a placed cell and marks that rectangle changed.
    static void write(const Cell& cell, int w, int h, const uint8_t* rows, int pitch);

    size_t page_count() const { return _pages.size(); }

  private:
    struct Shelf {
        size_t page;
        int y, height, x;
    };
    std::vector<std::shared_ptr<Image>> _pages;
    std::vector<Shelf> _shelves;
    std::vector<int> _page_bottom;  // first row below the last shelf of each page
};

}  // namespace tob
