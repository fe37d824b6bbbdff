/*
 * Samples a canvas at one point by arithmetic alone, walking the batches in stored order and
 * weighing the point against each triangle's corners.
 */
#pragma once
#include <cmath>
#include <optional>

#include "engine/render/canvas.h"

namespace tob::testing {

// The colour the topmost triangle covering `p` gives there, interpolated; empty when none does.
inline std::optional<glm::vec4> color_at(const Canvas& canvas, glm::vec2 p) {
    std::optional<glm::vec4> hit;
    for (const CanvasBatch& b : canvas.batches()) {
        if (b.clipped && !b.clip.contains(p)) continue;
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            glm::vec2 a = b.vertices[i].pos, bb = b.vertices[i + 1].pos, c = b.vertices[i + 2].pos;
            float d = (bb.y - c.y) * (a.x - c.x) + (c.x - bb.x) * (a.y - c.y);
            // A zero-area triangle would divide by zero, and NaN weights would pass the sign test
            // below as a hit.
            if (std::abs(d) < 1e-9f) continue;
            float w0 = ((bb.y - c.y) * (p.x - c.x) + (c.x - bb.x) * (p.y - c.y)) / d;
            float w1 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // The search goes on after a hit, so a later triangle replaces an earlier one
            // outright, with no blending by alpha.
            hit = w0 * b.vertices[i].color + w1 * b.vertices[i + 1].color + w2 * b.vertices[i + 2].color;
        }
    }
    return hit;
}

}  // namespace tob::testing
