#pragma once
#include <epoxy/gl.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_target.h"
#include "engine/render/scene_collect.h"
#include "engine/render/shadow_fit.h"

namespace tob {

// The sun's shadow atlas as the main pass samples it: per cascade a square a little larger than the
// cascade, side by side. The static casters' depth is kept while the static casters, the light and
// the depth range stay the same and the cascade stays inside its square; the cascades are snapped to
// whole texels, so a kept square matches a drawn one. Moving casters are drawn over it every frame;
// the tiles they are about to cover are saved first into a small store of tiles, and put back before
// the next frame's are drawn, so nothing is copied or cleared whole while the squares are kept, and
// no second atlas is held.
class StaticShadowCache {
  public:
    // Texels kept around the cascade on every side, per 8 texels of the cascade.
    static constexpr int MARGIN_PER_8 = 1;
    // Tiles per side of a square, the grain of what moving casters covered.
    static constexpr int TILES = 16;
    // Tiles the store holds at once, across both squares: a player and eight bots in a round
    // covered at most 47, so sixteen pawns about 85. When moving casters need more, the square
    // they are in is drawn anew the next frame instead.
    static constexpr int STORE_COLUMNS = 16, STORE_ROWS = 8;

    // Draws the casters in `draw` with the matrix it is given into whatever is bound and viewed.
    using DrawCasters = std::function<void(const glm::mat4& view_proj)>;

    // Makes the atlas fit cascades of `resolution` texels; false when the driver refused it.
    bool ensure(int resolution);
    // Fills the cascades' squares with the static casters' depth, drawing them only into squares
    // that no longer serve, and points the cascades' lookups in `shadows` at the squares. Returns
    // how many squares were drawn. An empty `draw` means there are no static casters.
    int fill(ShadowCascades& shadows, uint64_t casters_signature, const DrawCasters& draw);
    // The same for square `i` alone, with static casters to draw. True when drawn.
    bool fill(int i, ShadowCascades& shadows, uint64_t casters_signature, const DrawCasters& draw);
    // Whether square `i` still serves cascade `i` of `shadows`, so that fill would not draw.
    bool holds(int i, const ShadowCascades& shadows, uint64_t casters_signature) const;
    // Draws moving casters into square `i` of the sampled atlas, remembering the tiles they cover.
    void draw_moving(int i, const std::vector<DrawGroup>& casters, const DrawCasters& draw);
    void clear();

    GLuint texture() const { return _sampled.texture(); }
    glm::ivec2 size() const { return _sampled.size(); }

  private:
    struct Square {
        Square() { slot.fill(-1); }
        glm::mat4 light_view{0.0f};
        float z_near = 0.0f, z_far = 0.0f;
        glm::vec2 texel{0.0f};
        glm::vec2 origin{0.0f};  // the light-space corner of the square's first texel
        glm::mat4 projection{1.0f};
        glm::mat4 view_proj{1.0f};
        uint64_t signature = 0;
        bool drawn = false;
        std::bitset<TILES * TILES> covered;       // tiles moving casters drew into since the last restore
        std::array<int16_t, TILES * TILES> slot;  // where in the store each tile's static depth is, or -1
    };
    // Fits square `i` around the cascade, forgetting what it held.
    void _place(int i, const ShadowCascades& shadows, uint64_t signature);
    // Puts the square's covered tiles back from the store.
    void _restore(int i);
    // Saves the static depth of the tiles in `now` that the store lacks and lets go of those that
    // left it. False when the store had no room for all of them.
    bool _keep(int i, const std::bitset<TILES * TILES>& now);
    void _forget(int i);
    // Copies tile `t` of square `i` to or from its place in the store.
    void _copy_tile(int i, int t, bool to_store);

    ShadowAtlas _sampled, _store;
    int _resolution = 0, _margin = 0, _size = 0, _tile = 0;
    Square _squares[2];
    std::vector<int16_t> _free_slots;
};

// A value that changes whenever the casters or their transforms do.
uint64_t casters_signature(const std::vector<DrawGroup>& casters);

}  // namespace tob
