#pragma once
#include <map>
#include <memory>
#include <utility>

#include "engine/core/image.h"
#include "engine/text/font.h"

namespace tob::testing {

// A font whose every glyph is a 10 x 20 box above the baseline advancing 12 pixels (outline glyphs
// grow by the outline on each side), so layouts can be checked by arithmetic.
class BoxFont : public Font {
  public:
    const Glyph& glyph(char32_t cp, int, int outline) override {
        Glyph& g = _glyphs[{cp, outline}];
        g.advance = 12.0f;
        g.offset = {-float(outline), -20.0f - float(outline)};
        g.size = {10.0f + 2.0f * outline, 20.0f + 2.0f * outline};
        g.page = cp == U' ' ? nullptr : _page;
        return g;
    }
    float ascent(int) override { return 20; }
    float descent(int) override { return 5; }
    float line_height(int) override { return 30; }
    float kerning(char32_t, char32_t, int) override { return 0; }
    size_t glyphs_rasterised() const override { return _glyphs.size(); }

  private:
    std::map<std::pair<char32_t, int>, Glyph> _glyphs;
    std::shared_ptr<const Image> _page = std::make_shared<Image>(4, 4);
};

}  // namespace tob::testing
