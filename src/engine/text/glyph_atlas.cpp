#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace tob {

namespace {

// A new shelf is a little taller than the cell that opens it, so that the glyphs of nearby sizes
// share it; a shelf takes no cell much shorter than itself.
int shelf_height_for(int h) {
    return h + std::max(1, h / 8);
}

}  // namespace

GlyphAtlas::Cell GlyphAtlas::place(int w, int h) {
    if (w <= 0 || h <= 0 || w + 2 * PAD > PAGE_SIZE || h + 2 * PAD > PAGE_SIZE) return {};
    // The lowest shelf that holds the cell and wastes little height.
    Shelf* best = nullptr;
    for (Shelf& s : _shelves) {
        if (s.height < h || s.height > shelf_height_for(h) || s.x + w + PAD > PAGE_SIZE) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        const int sh = shelf_height_for(h);
        size_t page = _pages.size();
        for (size_t p = 0; p < _pages.size(); ++p)
            if (_page_bottom[p] + h + PAD <= PAGE_SIZE) {
                page = p;
                break;
            }
        if (page == _pages.size()) {
            _pages.push_back(std::make_shared<Image>(Image::coverage(PAGE_SIZE, PAGE_SIZE)));
            _page_bottom.push_back(PAD);
        }
        // The last shelf of a page may be shorter than wished, never shorter than the cell.
        const int y = _page_bottom[page];
        const int height = std::min(sh, PAGE_SIZE - PAD - y);
        _shelves.push_back({page, y, height, PAD});
        _page_bottom[page] = y + height + PAD;
        best = &_shelves.back();
    }
    Cell cell{_pages[best->page], {best->x, best->y}};
    best->x += w + PAD;
    return cell;
}

void GlyphAtlas::write(const Cell& cell, int w, int h, const uint8_t* rows, int pitch) {
    Image& page = *cell.page;
    for (int y = 0; y < h; ++y)
        std::memcpy(&page.pixels[static_cast<size_t>(cell.at.y + y) * page.width + cell.at.x],
                    rows + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(w));
    page.mark_changed({cell.at.x, cell.at.y, w, h});
}

}  // namespace tob
