// The renderer's side of a ViewCover: the plain colour in place of the 3D view, and the world behind
// it got ready one piece a frame, so that its first shown frame does no first-time work: meshes
// and pictures uploaded, shader programs built, the static shadow squares drawn, and every shader
// and state combination of the world drawn once into the target (a software rasteriser generates
// code for each the first time it meets it).
#include <chrono>

#include "engine/render/renderer.h"
#include "engine/render/view_cover.h"

namespace tob {

namespace {

// Drawing new state combinations stops for the frame past this: with an empty shader cache a
// software rasteriser spends tens of milliseconds on each.
constexpr double WARM_BUDGET_MS = 30.0;
// The corner of the target the warming draws go into, cleared to the cover before it is shown.
constexpr GLsizei WARM_VIEW = 8;

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

bool Renderer::_prepare(const WorldFrame& wf, const CameraView& cam, GLuint fbo) {
    ShadowCascades shadows = _fit_shadows(wf, cam);
    if (_prepare_resources(wf, shadows.count > 0)) return false;
    if (_prepare_static_shadows(wf, shadows)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    _target_fbo = fbo;
    return !_warm_draw_states(wf, cam, shadows);
}

bool Renderer::_prepare_resources(const WorldFrame& wf, bool shadows) {
    const size_t uploads = _cache.uploads();
    const int built = _stats.programs_built;
    for (const DrawGroup& g : wf.groups) {
        _cache.mesh(g.mesh);
        if (g.material->texture) _cache.texture(g.material->texture, false);
        // The faded variant too: a camera closing in on anything fades it.
        _mesh_variant(_variant_flags(*g.material, shadows, 0));
        _mesh_variant(_variant_flags(*g.material, shadows, 1));
    }
    for (const auto* list : {&wf.static_casters, &wf.casters})
        for (const DrawGroup& g : *list) {
            if (g.surface == DrawGroup::WHOLE_MESH)
                _cache.mesh_whole(g.mesh);
            else
                _cache.mesh(g.mesh);
        }
    return _cache.uploads() != uploads || _stats.programs_built != built;
}

bool Renderer::_prepare_static_shadows(const WorldFrame& wf, ShadowCascades& shadows) {
    if (shadows.count == 0) return false;
    const uint64_t signature = casters_signature(wf.static_casters);
    // One square a frame: each is a whole level's depth.
    for (int i = 0; i < shadows.count; ++i) {
        if (_static_shadows.holds(i, shadows, signature)) continue;
        _begin_depth_pass();
        _static_shadows.fill(i, shadows, signature, [&](const glm::mat4& view_proj) {
            _draw_casters(wf.static_casters, view_proj, view_proj);
        });
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
        ++_stats.static_shadow_redraws;
        return true;
    }
    return false;
}

bool Renderer::_warm_draw_states(const WorldFrame& wf, const CameraView& cam, const ShadowCascades& shadows) {
    struct Warm {
        const DrawGroup* group;
        int fade_step;
    };
    std::vector<Warm> todo;
    for (const DrawGroup& g : wf.groups)
        for (int fade_step : {0, 1}) {
            const Material& m = *g.material;
            if (_met_draw_states.contains(
                    _draw_state_key(_variant_flags(m, shadows.count > 0, fade_step), m)))
                continue;
            todo.push_back({&g, fade_step});
        }
    if (todo.empty()) return false;

    const auto start = std::chrono::steady_clock::now();
    glViewport(0, 0, WARM_VIEW, WARM_VIEW);
    _scratch.clear();
    for (const Warm& w : todo) _scratch.push_back(w.group->transforms.front());
    _stream_instances(_scratch);
    if (shadows.count > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _static_shadows.texture());
        glActiveTexture(GL_TEXTURE0);
    }
    if (wf.environment && wf.environment->background == Background::Sky) _draw_sky(wf, cam);
    int prepared = 0;
    for (size_t i = 0; i < todo.size() && ms_since(start) < WARM_BUDGET_MS; ++i) {
        const Material& m = *todo[i].group->material;
        const int flags = _variant_flags(m, shadows.count > 0, todo[i].fade_step);
        GlProgram* p = _mesh_variant(flags);
        if (!p || !_meet_draw_state(flags, m)) continue;
        if (!(prepared & (1 << flags))) {
            _set_frame_uniforms(*p, wf, cam, shadows);
            prepared |= 1 << flags;
        }
        p->use();
        _set_material(*p, m);
        if (flags & DISCARD) p->set("u_fade", static_cast<float>(todo[i].fade_step) / DrawGroup::FADE_STEPS);
        const GpuSurface& s = _cache.mesh(todo[i].group->mesh)[todo[i].group->surface];
        bind_instanced(s, _instance_buffer, i * sizeof(glm::mat4));
        glDrawElementsInstanced(GL_TRIANGLES, s.index_count, GL_UNSIGNED_INT, s.indices(), 1);
        ++_stats.draw_calls;
    }
    _draw_labels(wf, cam);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return true;
}

void Renderer::_draw_cover(const FrameDesc& frame, const ViewCover& cover) {
    Canvas canvas;
    canvas.rect({glm::vec2(0.0f), glm::vec2(frame.size)}, glm::vec4(cover.color, cover.opacity()));
    FrameDesc f;
    f.size = frame.size;
    f.overlays = {&canvas};
    _draw_overlays(f);
}

}  // namespace tob
