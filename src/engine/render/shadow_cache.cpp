/*
 * Keeps the static casters' shadow depth between frames and lays the moving casters over it. Each
 * frame, fill must come before draw_moving: it restores the tiles covered last time, or redraws
 * the square, so that draw_moving finds pure static depth to save. A square's placement, signature
 * and drawn flag decide whether it can be reused, and its slots record which store tiles it owns.
 * A slot is either in the free list or held by one tile of one square.
 */
#include "engine/render/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace tob {

namespace {

// Eight bytes a step: the signature is taken every frame over every static caster's transform.
uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        // The shift brings each word's high bits down, where the next products spread them.
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) h = (h ^ *p) * 0x100000001b3ull;
    return h;
}

// The cascade's first texel as a whole number of texels from the square's, when it is one.
bool close(glm::vec2 a, glm::vec2 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::abs(a) * 1e-5f));
}

bool texel_offset(float from, float to, float texel, int limit) {
    // With a texel of 0.0625, an origin at 2 and a cascade starting at 10 lie 128 texels apart,
    // which passes a limit of 256. A fractional offset fails, since the kept depth would not line
    // up with a fresh drawing.
    const float t = (to - from) / texel;
    const float whole = std::round(t);
    return std::abs(t - whole) <= 0.01f && whole >= 0.0f && whole <= static_cast<float>(limit);
}

}  // namespace

uint64_t casters_signature(const std::vector<DrawGroup>& casters) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const DrawGroup& g : casters) {
        const void* mesh = g.mesh.get();
        h = mix(h, &mesh, sizeof mesh);
        h = mix(h, &g.surface, sizeof g.surface);
        // Hashing the count marks where one group ends, so the same matrices split differently
        // between groups give another value.
        const size_t n = g.transforms.size();
        h = mix(h, &n, sizeof n);
        h = mix(h, g.transforms.data(), n * sizeof(glm::mat4));
    }
    return h;
}

bool StaticShadowCache::ensure(int resolution) {
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    // Where the driver's largest texture is too small for the whole margin, squares are redrawn
    // more often instead.
    const int margin = std::clamp(std::min(resolution * MARGIN_PER_8 / 8, (max_size / 2 - resolution) / 2), 0,
                                  std::max(1, resolution * MARGIN_PER_8 / 8));
    const int size = resolution + 2 * margin;
    // The first call passes here too, as _size starts at 0, and that is what fills the free list.
    if (size != _size) clear();
    _resolution = resolution;
    _margin = margin;
    _size = size;
    // Rounded up so that 16 tiles always span the square: 1280 texels give tiles of 80, and 1281
    // give 81 with a narrower last one.
    _tile = (size + TILES - 1) / TILES;
    return _sampled.ensure({2 * size, size}) && _store.ensure({STORE_COLUMNS * _tile, STORE_ROWS * _tile});
}

void StaticShadowCache::clear() {
    _free_slots.clear();
    for (int s = STORE_COLUMNS * STORE_ROWS - 1; s >= 0; --s) _free_slots.push_back(static_cast<int16_t>(s));
    for (Square& sq : _squares) {
        sq.drawn = false;
        sq.covered.reset();
        sq.slot.fill(-1);
    }
}

void StaticShadowCache::_forget(int i) {
    Square& sq = _squares[i];
    // The covered tiles are dropped without being copied back, so this suits only a square whose
    // depth is about to be cleared.
    sq.covered.reset();
    for (int16_t& s : sq.slot)
        if (s >= 0) {
            _free_slots.push_back(s);
            s = -1;
        }
}

void StaticShadowCache::_copy_tile(int i, int t, bool to_store) {
    const int slot = _squares[i].slot[t];
    const glm::ivec2 at(i * _size + t % TILES * _tile, t / TILES * _tile);
    // Tiles in the last row and column may reach past the square; clipping keeps the copy out of
    // the neighbouring square and inside the atlas.
    const glm::ivec2 end = glm::min(at + _tile, glm::ivec2((i + 1) * _size, _size));
    const glm::ivec2 kept(slot % STORE_COLUMNS * _tile, slot / STORE_COLUMNS * _tile);
    const glm::ivec2 from = to_store ? at : kept, to = to_store ? kept : at, n = end - at;
    glBlitFramebuffer(from.x, from.y, from.x + n.x, from.y + n.y, to.x, to.y, to.x + n.x, to.y + n.y,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void StaticShadowCache::_restore(int i) {
    Square& sq = _squares[i];
    if (sq.covered.none()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _store.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sampled.fbo());
    for (int t = 0; t < TILES * TILES; ++t)
        if (sq.covered[t]) _copy_tile(i, t, false);
    // The slots stay taken: the saved depth is still good, and a tile covered again this frame
    // needs no second copy.
    sq.covered.reset();
}

// Runs after the square is restored and before the moving casters are drawn, since it copies
// whatever depth the atlas holds. Tiles no longer covered give their slots back as the loop meets
// them. On false some tiles may already be saved; their slots return to the free list when the
// square is next placed.
bool StaticShadowCache::_keep(int i, const std::bitset<TILES * TILES>& now) {
    Square& sq = _squares[i];
    bool saving = false;
    for (int t = 0; t < TILES * TILES; ++t) {
        int16_t& slot = sq.slot[t];
        if (!now[t] && slot >= 0) {
            _free_slots.push_back(slot);
            slot = -1;
        } else if (now[t] && slot < 0) {
            if (_free_slots.empty()) return false;
            slot = _free_slots.back();
            _free_slots.pop_back();
            if (!saving) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampled.fbo());
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _store.fbo());
                saving = true;
            }
            _copy_tile(i, t, true);
        }
    }
    return true;
}

void StaticShadowCache::_place(int i, const ShadowCascades& shadows, uint64_t signature) {
    Square& sq = _squares[i];
    const glm::vec4 w = shadows.window[i];
    sq.light_view = shadows.light_view;
    sq.z_near = shadows.z_near;
    sq.z_far = shadows.z_far;
    sq.texel = glm::vec2(w.y - w.x, w.w - w.z) / static_cast<float>(_resolution);
    sq.signature = signature;
    // The window holds min x, max x, min y, max y. A window from 10 to 74 at 1024 texels has
    // texels of 0.0625; with a margin of 128 the square starts at 2 and, being 1280 texels wide,
    // ends at 82.
    sq.origin = glm::vec2(w.x, w.z) - sq.texel * static_cast<float>(_margin);
    const glm::vec2 end = sq.origin + sq.texel * static_cast<float>(_size);
    sq.projection = glm::ortho(sq.origin.x, end.x, sq.origin.y, end.y, sq.z_near, sq.z_far);
    sq.view_proj = sq.projection * sq.light_view;
    _forget(i);
}

bool StaticShadowCache::holds(int i, const ShadowCascades& shadows, uint64_t signature) const {
    const Square& sq = _squares[i];
    const glm::vec4 w = shadows.window[i];
    // The cascade may slide within the square by whole texels, from 0 to twice the margin from its
    // origin. Any change of scale, depth range, light or casters makes the kept depth useless.
    const glm::vec2 texel = glm::vec2(w.y - w.x, w.w - w.z) / static_cast<float>(_resolution);
    return sq.drawn && sq.signature == signature && close(sq.texel, texel) && sq.z_near == shadows.z_near &&
           sq.z_far == shadows.z_far && sq.light_view == shadows.light_view &&
           texel_offset(sq.origin.x, w.x, texel.x, 2 * _margin) &&
           texel_offset(sq.origin.y, w.z, texel.y, 2 * _margin);
}

bool StaticShadowCache::fill(int i, ShadowCascades& shadows, uint64_t signature, const DrawCasters& draw) {
    const bool kept = holds(i, shadows, signature);
    if (kept) {
        _restore(i);
    } else {
        _place(i, shadows, signature);
        glBindFramebuffer(GL_FRAMEBUFFER, _sampled.fbo());
        glViewport(i * _size, 0, _size, _size);
        // glClear ignores the viewport, so the scissor is what protects the other cascade's
        // square.
        glEnable(GL_SCISSOR_TEST);
        glScissor(i * _size, 0, _size, _size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        draw(_squares[i].view_proj);
        _squares[i].drawn = true;
    }
    // Set for kept squares as well, because the lookup belongs to the caller's cascades and must
    // follow the square's projection, not the cascade's own.
    shadows.lookup[i] = atlas_lookup(i, _squares[i].projection);
    return !kept;
}

int StaticShadowCache::fill(ShadowCascades& shadows, uint64_t signature, const DrawCasters& draw) {
    if (draw) {
        int drawn = 0;
        for (int i = 0; i < shadows.count; ++i) drawn += fill(i, shadows, signature, draw) ? 1 : 0;
        return drawn;
    }
    // Nothing static: one clear of the whole atlas is queued with the frame's drawing, where
    // copies or a clear of part of it would be drawn or waited for.
    glBindFramebuffer(GL_FRAMEBUFFER, _sampled.fbo());
    glClear(GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < shadows.count; ++i) {
        _place(i, shadows, signature);
        // Marks the square as not reusable, so static casters that appear later are drawn, and
        // draw_moving saves no tiles. The placement above is still needed for its matrices.
        _squares[i].drawn = false;
        shadows.lookup[i] = atlas_lookup(i, _squares[i].projection);
    }
    return 0;
}

void StaticShadowCache::draw_moving(int i, const std::vector<DrawGroup>& casters, const DrawCasters& draw) {
    Square& sq = _squares[i];
    std::bitset<TILES * TILES> now;
    for (const DrawGroup& g : casters)
        for (const glm::mat4& m : g.transforms) {
            // The sphere's radius is used unchanged in light space, which relies on the light's
            // view not scaling.
            const glm::vec4 s = g.world_sphere(m);
            const glm::vec2 p = glm::vec2(sq.light_view * glm::vec4(glm::vec3(s), 1.0f)) - sq.origin;
            // A texel more on every side for the rasteriser's rounding.
            const glm::ivec2 lo = glm::ivec2(glm::floor((p - s.w) / sq.texel)) - 1;
            const glm::ivec2 hi = glm::ivec2(glm::floor((p + s.w) / sq.texel)) + 1;
            if (hi.x < 0 || hi.y < 0 || lo.x >= _size || lo.y >= _size) continue;
            // For tiles of 80 texels, a range of 189 to 291 covers tiles 2 and 3. The clamp comes
            // first so that a caster partly outside stays within the tile grid.
            const glm::ivec2 t0 = glm::max(lo, 0) / _tile, t1 = glm::min(hi, _size - 1) / _tile;
            for (int ty = t0.y; ty <= t1.y; ++ty)
                for (int tx = t0.x; tx <= t1.x; ++tx) now.set(ty * TILES + tx);
        }
    // Without its static depth saved, a covered tile cannot be put back: the square is drawn anew.
    if (sq.drawn && !_keep(i, now)) sq.drawn = false;
    // Recorded even when nothing is covered or the square is to be redrawn; the next fill reads it
    // to restore, or clears it when placing the square.
    sq.covered = now;
    if (now.none()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _sampled.fbo());
    glViewport(i * _size, 0, _size, _size);
    draw(sq.view_proj);
}

}  // namespace tob
