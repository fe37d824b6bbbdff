#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

// A label's or a keep-out area's rectangle on screen, y growing downward.
struct ScreenBox {
    glm::vec2 min{0.0f}, max{0.0f};
    bool overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Puts labels where they keep off the keep-out areas and off each other: the first one given
// (the nearest) is placed first, and each later one that would cover an area or a placed label is
// lifted just above it, again and again, but no further than `max_lift` times its own height in
// all. Each label's lift (upward, in screen units), or none where it finds no place.
std::vector<std::optional<float>> place_labels(const std::vector<ScreenBox>& nearest_first,
                                               const std::vector<ScreenBox>& keep_out, float max_lift,
                                               float gap);

}  // namespace tob
