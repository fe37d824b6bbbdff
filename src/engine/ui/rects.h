#pragma once
#include <memory>

#include "engine/core/image.h"
#include "engine/ui/control.h"

namespace tob {

// A rounded panel drawn with its "panel" style box.
class Panel : public Control {
  public:
    std::string_view theme_type() const override { return "Panel"; }

  protected:
    void _draw(Canvas& canvas) override;
};

class ColorRect : public Control {
  public:
    explicit ColorRect(glm::vec4 c = glm::vec4(1.0f)) : color(c) {}
    glm::vec4 color;

  protected:
    void _draw(Canvas& canvas) override { canvas.rect(global_rect(), _modulated(color)); }
};

// A linear gradient from `from` to `to`, across (horizontal) or down.
class GradientRect : public Control {
  public:
    GradientRect(glm::vec4 f, glm::vec4 t, bool h) : from(f), to(t), horizontal(h) {
        mouse_filter = MouseFilter::Ignore;
    }
    glm::vec4 from, to;
    bool horizontal;

  protected:
    void _draw(Canvas& canvas) override {
        canvas.gradient_rect(global_rect(), _modulated(from), _modulated(to), horizontal);
    }
};

// A picture of a linear gradient: colour `from` at the point `start` and `to` at `end` (unit
// coordinates of the picture, x to the right, y down), constant beyond them. Drawn stretched by a
// TextureRect, its pixels are blended smoothly.
std::shared_ptr<Image> linear_gradient_image(glm::ivec2 size, glm::vec4 from, glm::vec4 to, glm::vec2 start,
                                             glm::vec2 end);

// An image stretched over the control.
class TextureRect : public Control {
  public:
    std::shared_ptr<const Image> texture;

  protected:
    void _draw(Canvas& canvas) override { canvas.image(global_rect(), texture, _modulated(glm::vec4(1.0f))); }
};

}  // namespace tob
