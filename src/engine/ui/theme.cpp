/*
 * Looks up theme items by their full key and reports a missing one as null or nullopt, leaving the
 * default to the caller.
 */
#include "engine/ui/theme.h"

#include "engine/text/font.h"

namespace tob {

namespace {
template <typename M>
auto find(const M& m, std::string_view key) -> const typename M::mapped_type* {
    // Searching by string_view relies on the maps' transparent std::less<>.
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}
}  // namespace

const StyleBox* Theme::style(std::string_view key) const {
    return find(_styles, key);
}

std::optional<glm::vec4> Theme::color(std::string_view key) const {
    if (auto* c = find(_colors, key)) return *c;
    return std::nullopt;
}

std::optional<float> Theme::constant(std::string_view key) const {
    if (auto* c = find(_constants, key)) return *c;
    return std::nullopt;
}

const std::shared_ptr<Theme>& Theme::fallback() {
    // Built on the first call and then shared by every caller.
    static const std::shared_ptr<Theme> theme = [] {
        auto t = std::make_shared<Theme>();
        t->font = Font::system_default();
        return t;
    }();
    return theme;
}

}  // namespace tob
