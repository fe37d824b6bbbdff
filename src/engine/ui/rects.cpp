#include "engine/ui/rects.h"

namespace tob {

void Panel::_draw(Canvas& canvas) {
    if (const StyleBox* sb = get_style("panel")) canvas.style_box(global_rect(), _modulated(*sb));
}

}  // namespace tob
