#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_target.h"
#include "engine/render/scene_collect.h"
#include "engine/render/shadow_fit.h"

namespace tob {

// The depth of a world's static shadow casters, per cascade, drawn once into a square a little
// larger than the cascade and copied into the shadow atlas every frame. The square is drawn again
// only when the static casters change, the light or depth range changes, or the cascade has moved
// out of it; the cascades are snapped to whole texels, so a copied square matches a drawn one.
class StaticShadowCache {
  public:
    // Texels kept around the cascade on every side, per 8 texels of the cascade.
    static constexpr int MARGIN_PER_8 = 1;

    // Draws the casters in `draw` with the matrix it is given into whatever is bound and viewed.
    using DrawCasters = std::function<void(const glm::mat4& view_proj)>;

    // Fills cascade `i` of `shadows` (its `resolution`-texel square in the atlas behind
    // `atlas_fbo`) with the static casters' depth. True when the cache had to be drawn.
    bool fill(int i, const ShadowCascades& shadows, int resolution, uint64_t casters_signature,
              const DrawCasters& draw, GLuint atlas_fbo);
    // Whether fill would only copy cascade `i`, its square already holding it.
    bool holds(int i, const ShadowCascades& shadows, int resolution, uint64_t casters_signature) const;
    void clear();

  private:
    struct Square {
        ShadowAtlas target;
        glm::mat4 light_view{0.0f};
        float z_near = 0.0f, z_far = 0.0f;
        glm::vec2 texel{0.0f};
        glm::vec2 origin{0.0f};  // the light-space corner of the square's first texel
        int size = 0;
        uint64_t signature = 0;
        bool drawn = false;
    };
    // Where cascade `i` starts in its square, when the square holds it.
    std::optional<glm::ivec2> _held_at(int i, const ShadowCascades& shadows, int resolution,
                                       uint64_t signature) const;

    Square _squares[2];
};

// A value that changes whenever the casters or their transforms do.
uint64_t casters_signature(const std::vector<DrawGroup>& casters);

}  // namespace tob
