#include "engine/render/shadow_cache.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace tob {

namespace {

uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The cascade's first texel as a whole number of texels from the square's, when it is one.
bool close(glm::vec2 a, glm::vec2 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::abs(a) * 1e-5f));
}

bool texel_offset(float from, float to, float texel, int limit, int& out) {
    const float t = (to - from) / texel;
    const float whole = std::round(t);
    if (std::abs(t - whole) > 0.01f || whole < 0.0f || whole > static_cast<float>(limit)) return false;
    out = static_cast<int>(whole);
    return true;
}

}  // namespace

uint64_t casters_signature(const std::vector<DrawGroup>& casters) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const DrawGroup& g : casters) {
        const void* mesh = g.mesh.get();
        h = mix(h, &mesh, sizeof mesh);
        h = mix(h, &g.surface, sizeof g.surface);
        const size_t n = g.transforms.size();
        h = mix(h, &n, sizeof n);
        h = mix(h, g.transforms.data(), n * sizeof(glm::mat4));
    }
    return h;
}

void StaticShadowCache::clear() {
    for (Square& s : _squares) s.drawn = false;
}

std::optional<glm::ivec2> StaticShadowCache::_held_at(int i, const ShadowCascades& shadows, int resolution,
                                                      uint64_t signature) const {
    const Square& sq = _squares[i];
    const glm::vec4 w = shadows.window[i];
    const glm::vec2 texel = glm::vec2(w.y - w.x, w.w - w.z) / static_cast<float>(resolution);
    const int margin = std::max(1, resolution * MARGIN_PER_8 / 8);
    glm::ivec2 at(0);
    if (sq.drawn && sq.signature == signature && sq.size == resolution + 2 * margin && close(sq.texel, texel) &&
        sq.z_near == shadows.z_near && sq.z_far == shadows.z_far && sq.light_view == shadows.light_view &&
        texel_offset(sq.origin.x, w.x, texel.x, 2 * margin, at.x) &&
        texel_offset(sq.origin.y, w.z, texel.y, 2 * margin, at.y))
        return at;
    return std::nullopt;
}

bool StaticShadowCache::holds(int i, const ShadowCascades& shadows, int resolution, uint64_t signature) const {
    return _held_at(i, shadows, resolution, signature).has_value();
}

bool StaticShadowCache::fill(int i, const ShadowCascades& shadows, int resolution, uint64_t signature,
                             const DrawCasters& draw, GLuint atlas_fbo) {
    Square& sq = _squares[i];
    const glm::vec4 w = shadows.window[i];
    const glm::vec2 texel = glm::vec2(w.y - w.x, w.w - w.z) / static_cast<float>(resolution);
    const int margin = std::max(1, resolution * MARGIN_PER_8 / 8);
    const int size = resolution + 2 * margin;
    const std::optional<glm::ivec2> held = _held_at(i, shadows, resolution, signature);
    const bool kept = held.has_value();
    const glm::ivec2 at = held.value_or(glm::ivec2(margin));
    if (!kept) {
        if (!sq.target.ensure({size, size})) {
            sq.drawn = false;
            return false;
        }
        sq.light_view = shadows.light_view;
        sq.z_near = shadows.z_near;
        sq.z_far = shadows.z_far;
        sq.texel = texel;
        sq.size = size;
        sq.signature = signature;
        sq.origin = glm::vec2(w.x, w.z) - texel * static_cast<float>(margin);
        const glm::vec2 end = sq.origin + texel * static_cast<float>(size);
        glBindFramebuffer(GL_FRAMEBUFFER, sq.target.fbo());
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(glm::ortho(sq.origin.x, end.x, sq.origin.y, end.y, sq.z_near, sq.z_far) * sq.light_view);
        sq.drawn = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sq.target.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, atlas_fbo);
    glBlitFramebuffer(at.x, at.y, at.x + resolution, at.y + resolution, i * resolution, 0,
                      (i + 1) * resolution, resolution, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, atlas_fbo);
    return !kept;
}

}  // namespace tob
