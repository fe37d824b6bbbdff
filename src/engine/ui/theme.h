#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/canvas.h"

namespace tob {

class Font;

// A control tree's look, shared by every control below the control that holds it. Items are keyed
// "<control type>/<item>", for example "Button/normal" or "Label/font_color".
class Theme {
  public:
    std::shared_ptr<Font> font;
    int default_font_size = 16;

    void set_style(std::string_view key, const StyleBox& sb) { _styles[std::string(key)] = sb; }
    void set_color(std::string_view key, glm::vec4 c) { _colors[std::string(key)] = c; }
    void set_constant(std::string_view key, float v) { _constants[std::string(key)] = v; }

    const StyleBox* style(std::string_view key) const;
    std::optional<glm::vec4> color(std::string_view key) const;
    std::optional<float> constant(std::string_view key) const;

    // The look used where no theme in a control's ancestry says otherwise: the system font at 16
    // pixels and no items.
    static const std::shared_ptr<Theme>& fallback();

  private:
    std::map<std::string, StyleBox, std::less<>> _styles;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _constants;
};

}  // namespace tob
