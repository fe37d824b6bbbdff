/*
 * Turns a node tree into pixels. The collector flattens the tree into a WorldFrame; nested
 * viewports are drawn into their own textures, shadow cascades are fitted and filled, and then the
 * target is cleared and receives meshes, sky and labels. A window frame adds an optional cover and
 * the overlays on top, while render_image takes the same route into an offscreen target and reads
 * it back. The passes share _scratch, the list of instance matrices, and _instance_buffer, which
 * holds its streamed copy, so each pass must finish its draws before the next one refills them.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/shaders.h"
#include "engine/render/view_cover.h"
#include "engine/render/viewport3d.h"
#include "engine/text/font.h"

namespace tob {

namespace {

// Viewports can hold viewports; _draw_viewports stops recursing after this many nested levels, and
// anything deeper is not redrawn.
constexpr int MAX_VIEWPORT_DEPTH = 4;

glm::vec3 to_linear(glm::vec3 c) {
    auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// The six clip planes of a view-projection matrix, in the space that matrix takes its input from.
// Their normals point inward, so a positive distance means inside.
struct Planes {
    glm::vec4 p[6];
    explicit Planes(const glm::mat4& m) {
        // glm indexes matrices as [column][row], so each of these gathers one row across the four
        // columns.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when -w <= x <= w, which is the same as (r3 + r0) and (r3 - r0) both
        // giving a result of at least 0; y and z follow the same pattern. Near and far come last
        // so that a smaller plane count can drop them.
        p[0] = r3 + r0, p[1] = r3 - r0, p[2] = r3 + r1, p[3] = r3 - r1, p[4] = r3 + r2, p[5] = r3 - r2;
        // Dividing by the normal's length turns the plane equation into a true distance, which
        // sees compares with a sphere's radius.
        for (auto& q : p) q /= glm::length(glm::vec3(q));
    }
    // `planes` below 6 leaves out the near and far planes (casters in front of a shadow cascade).
    bool sees(glm::vec3 c, float r, int planes = 6) const {
        // A sphere is rejected only when it lies wholly behind one plane: with radius 2, a
        // distance of -1.5 is kept and -2.5 is not. One near a corner may pass although it is
        // outside, which costs a draw but loses nothing visible.
        for (int i = 0; i < planes; ++i)
            if (glm::dot(glm::vec3(p[i]), c) + p[i].w < -r) return false;
        return true;
    }
};

// Appends the instances of `g` inside the planes; returns how many.
size_t cull_into(const DrawGroup& g, const Planes& planes, int plane_count, std::vector<glm::mat4>& out) {
    const size_t before = out.size();
    for (const glm::mat4& m : g.transforms) {
        const glm::vec4 s = g.world_sphere(m);
        if (planes.sees(glm::vec3(s), s.w, plane_count)) out.push_back(m);
    }
    return out.size() - before;
}

// One instanced draw: count matrices of a group starting at index first in _scratch. The depth is
// a sort key along the view direction, and group points into the WorldFrame, which must outlive
// the pass.
struct PassDraw {
    const DrawGroup* group;
    size_t first;
    size_t count;
    float depth;
};

// Needs wf.camera to be set; callers check that first.
CameraView camera_view(const WorldFrame& wf, glm::ivec2 size) {
    CameraView v;
    const Camera3D& c = *wf.camera;
    // A camera's scale would skew the view; only its place and turn count.
    v.world = wf.camera_world;
    // Only the three axes are normalised; the fourth column, the position, stays as it is.
    for (int i = 0; i < 3; ++i) v.world[i] = glm::vec4(glm::normalize(glm::vec3(v.world[i])), 0.0f);
    v.projection = c.projection;
    v.fov_deg = c.fov_deg;
    v.ortho_size = c.ortho_size;
    v.near_plane = c.near_plane;
    v.far_plane = c.far_plane;
    v.aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
    return v;
}

}  // namespace

// Returns null when there is no current context, the GL version is too old or _init fails. The
// reason is written to error, which may be null for the checks made here.
std::unique_ptr<Renderer> Renderer::create(std::string* error) {
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no GL context";
        return nullptr;
    }
    const bool es = context_is_es();
    // The version comes as major * 10 + minor, so the minimum is ES 3.0 or desktop GL 3.3.
    const int version = epoxy_gl_version();
    if ((es && version < 30) || (!es && version < 33)) {
        if (error)
            *error =
                "GL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->_init(error)) return nullptr;
    return r;
}

bool Renderer::_init(std::string* error) {
    if (!_flat.build(shaders::FLAT_VS, shaders::FLAT_FS, context_is_es(), error)) return false;
    // The position in _mesh must equal the flag combination, because _mesh_variant indexes it with
    // the flags directly. The variants are only described here and are fetched when a draw first
    // wants them, whereas the flat program is built at once and can make the start fail.
    for (int flags = 0; flags < VARIANTS; ++flags) {
        std::string defines;
        if (flags & DISCARD) defines += "#define DISCARD\n";
        if (flags & SHADOWS) defines += "#define SHADOWS\n";
        if (flags & TEXTURE) defines += "#define TEXTURE\n";
        _mesh.emplace_back(shaders::MESH_VS, shaders::MESH_FS, "variant " + std::to_string(flags), defines);
    }
    glGenBuffers(1, &_instance_buffer);
    glGenVertexArrays(1, &_empty_vao);

    // Label vertices: position (3), uv (2), colour (4).
    glGenVertexArrays(1, &_flat_vao);
    glBindVertexArray(_flat_vao);
    glGenBuffers(1, &_flat_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _flat_vbo);
    // 3 + 2 + 4 floats make 9 per vertex, so the uv starts after 3 floats and the colour after 5.
    const GLsizei stride3 = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride3, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride3, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride3, reinterpret_cast<void*>(5 * sizeof(float)));

    // Interface vertices as the canvas records them.
    glGenVertexArrays(1, &_canvas_vao);
    glBindVertexArray(_canvas_vao);
    glGenBuffers(1, &_canvas_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _canvas_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
    glBindVertexArray(0);

    _font = Font::system_default();
    _software = context_is_software();
    return true;
}

Renderer::~Renderer() {
    const GLuint buffers[] = {_instance_buffer, _flat_vbo, _canvas_vbo};
    const GLuint vaos[] = {_flat_vao, _canvas_vao, _empty_vao};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(3, vaos);
}

Image Renderer::read_window(glm::ivec2 size) {
    return read_pixels(0, size);
}

// Viewports come first because each binds a framebuffer of its own. The world follows, possibly at
// a reduced size, and then the cover and overlays at full window size.
void Renderer::draw(const FrameDesc& frame) {
    _stats = {};
    // The cache's counter runs on across frames, so its starting value is kept and only the
    // difference is reported at the end.
    const size_t mesh_uploads = _cache.mesh_uploads();
    const glm::ivec2 size = glm::max(frame.size, glm::ivec2(1));
    WorldFrame wf;
    _collector.collect(frame.world, wf);
    ViewCover* cover = wf.cover && wf.cover->opacity() > 0.0f ? wf.cover : nullptr;
    // A fully opaque cover hides the world, so neither viewports nor world are drawn under it; a
    // partly transparent one is laid over a world drawn as usual.
    const bool covered = cover && cover->opacity() >= 1.0f;
    if (!covered) _draw_viewports(wf.viewports);

    const float scale = std::clamp(frame.render_scale, 0.1f, 1.0f);
    // At a scale of 0.5, a 1920x1080 window draws its world at 960x540. If the smaller target
    // cannot be made, the world goes straight to the window at full size. One sample means that no
    // resolve is needed before the stretch.
    const bool scaled =
        scale < 0.999f && _scaled.ensure(glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1)), 1);
    const glm::ivec2 size3d = scaled ? _scaled.size() : size;
    const GLuint target = scaled ? _scaled.draw_fbo() : 0;
    if (covered) {
        // Until the cover has been told that the world is ready, each covered frame calls _prepare
        // again. A world without a camera counts as ready at once.
        if (!cover->world_ready() && (!wf.camera || _prepare(wf, camera_view(wf, size3d), target)))
            cover->set_world_ready();
        _clear(target, size3d, glm::vec4(cover->color, 1.0f));
    } else {
        // Keep-out rectangles go from canvas units to fractions of the window: x = 100 at a canvas
        // scale of 2 in a window 800 wide becomes 0.25. Fractions hold for any render scale.
        const float s = frame.canvas_scale > 0.0f ? frame.canvas_scale : 1.0f;
        for (const Canvas* c : frame.overlays)
            for (const Rect2& r : c->label_keep_out())
                _label_keep_out.push_back(
                    {r.pos * s / glm::vec2(size), (r.pos + r.size) * s / glm::vec2(size)});
        _draw_world_frame(wf, target, size3d, false);
        // The keep-outs belong to the window's interface, so they must not remain for viewports or
        // render_image, which share the label drawing.
        _label_keep_out.clear();
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _scaled.draw_fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size3d.x, size3d.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        ++_stats.draw_calls;
    }
    // The world pass may have left a smaller viewport and another framebuffer bound; what follows
    // is drawn at the window's full size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    if (cover && !covered) _draw_cover(frame, *cover);
    _draw_overlays(frame);
    _cache.collect();
    _stats.mesh_uploads = static_cast<int>(_cache.mesh_uploads() - mesh_uploads);
}

// Works like draw but without cover, overlays or render scale. If the target cannot be made, it
// returns an image of the asked size with no picture read into it.
Image Renderer::render_image(Node* world, glm::ivec2 size, bool transparent_background, int samples) {
    _stats = {};
    size = glm::max(size, glm::ivec2(1));
    WorldFrame wf;
    _collector.collect(world, wf);
    _draw_viewports(wf.viewports);
    if (!_offscreen.ensure(size, samples)) return Image(size.x, size.y);
    _draw_world_frame(wf, _offscreen.draw_fbo(), size, transparent_background);
    _offscreen.resolve();
    return read_pixels(_offscreen.resolved_fbo(), size);
}

void Renderer::_draw_viewports(const std::vector<Viewport3D*>& viewports) {
    if (_viewport_depth >= MAX_VIEWPORT_DEPTH) return;
    ++_viewport_depth;
    for (Viewport3D* vp : viewports) {
        WorldFrame vwf;
        _collector.collect(vp, vwf);
        // Inner viewports are drawn before the one that contains them. The nested call can add and
        // erase entries of _viewports, so the reference t is taken only after it returns.
        _draw_viewports(vwf.viewports);
        const auto stand_in = vp->texture();
        ViewportTarget& t = _viewports[stand_in.get()];
        t.stand_in = stand_in;
        // A refused target skips this viewport only. Software contexts get one sample whatever the
        // viewport asks for.
        if (!t.target.ensure(vp->size(), _software ? 1 : vp->msaa_samples)) continue;
        _draw_world_frame(vwf, t.target.draw_fbo(), vp->size(), vp->transparent_background);
        t.target.resolve();
        ++_stats.viewports;
    }
    --_viewport_depth;
    std::erase_if(_viewports, [](const auto& kv) { return kv.second.stand_in.expired(); });
}

// Shadows are rendered before _clear because they draw into framebuffers of their own; _clear then
// binds the real target. Without a camera the target is cleared and nothing more.
void Renderer::_draw_world_frame(const WorldFrame& wf, GLuint fbo, glm::ivec2 size, bool transparent) {
    const WorldEnvironment* env = wf.environment;
    ShadowCascades shadows;
    CameraView cam;
    if (wf.camera) {
        cam = camera_view(wf, size);
        shadows = _fit_shadows(wf, cam);
        if (shadows.count > 0) _shadow_pass(wf, shadows);
    }

    glm::vec4 clear(0.0f);
    // Under a sky the horizon colour is used, so the background still has a fitting colour if the
    // sky program is unavailable. A transparent picture starts with alpha 0.
    if (!transparent && env)
        clear = env->background == Background::Color ? glm::vec4(env->background_color, 1.0f)
                                                     : glm::vec4(env->sky.horizon_color, 1.0f);
    else if (!transparent)
        clear = glm::vec4(0, 0, 0, 1);
    _clear(fbo, size, clear);
    if (!wf.camera) return;
    _mesh_pass(wf, cam, shadows, !transparent && env && env->background == Background::Sky);
    _draw_labels(wf, cam);
}

void Renderer::_clear(GLuint fbo, glm::ivec2 size, glm::vec4 colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Remembered for _draw_state_key, which tells apart draws that go to different framebuffers.
    _target_fbo = fbo;
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the scissor box and the write masks, so settings left by an earlier pass could
    // keep parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Replaces the buffer's whole contents, so a pass has to collect all its instances before this
// call. Fresh storage each time also lets the driver keep the old data for draws still in flight.
void Renderer::_stream_instances(const std::vector<glm::mat4>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, _instance_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(glm::mat4)), data.data(),
                 GL_STREAM_DRAW);
}

// A count of 0 in the result means no shadows, and the later steps test for exactly that.
ShadowCascades Renderer::_fit_shadows(const WorldFrame& wf, const CameraView& cam) {
    ShadowCascades out;
    if (!wf.sun || !wf.sun->shadow_enabled || !shadows_enabled) return out;
    // While moving casters stay inside the static ones' bounds (pawns in a level), the cascades'
    // depth range holds still and the static depth stays valid.
    Aabb casters{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (const auto* list : {&wf.static_casters, &wf.casters})
        for (const DrawGroup& g : *list)
            for (const glm::mat4& m : g.transforms) {
                const glm::vec4 s = g.world_sphere(m);
                // Spheres grow the box by their radius on each axis: a centre at 5 with radius 2
                // covers 3 to 7.
                casters.min = glm::min(casters.min, glm::vec3(s) - s.w);
                casters.max = glm::max(casters.max, glm::vec3(s) + s.w);
            }
    const int res = std::clamp(shadow_resolution, 64, 4096);
    out = fit_shadow_cascades(cam, wf.sun_direction, wf.sun->shadow_max_distance, wf.sun->shadow_cascades,
                              casters, res);
    // The checks run in order, so without cascades neither the depth program nor the shadow maps
    // are requested. The passes below rely on this having confirmed that _depth is usable.
    if (out.count == 0 || !_depth.get() || !_static_shadows.ensure(res)) out.count = 0;
    return out;
}

void Renderer::_begin_depth_pass() {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces cast, so thin and open shapes throw shadows too; the offset keeps lit faces clean.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    _depth.get()->use();
}

// Static casters are filled in first and the moving ones added per cascade. Must run only after
// _fit_shadows has returned at least one cascade.
void Renderer::_shadow_pass(const WorldFrame& wf, ShadowCascades& out) {
    _begin_depth_pass();
    const uint64_t signature = casters_signature(wf.static_casters);
    // Stays empty when there are no static casters, so fill is handed no drawing callback.
    StaticShadowCache::DrawCasters draw_static;
    if (!wf.static_casters.empty())
        draw_static = [&](const glm::mat4& view_proj) {
            _draw_casters(wf.static_casters, view_proj, view_proj);
        };
    _stats.static_shadow_redraws += _static_shadows.fill(out, signature, draw_static);
    for (int i = 0; i < out.count; ++i) {
        // Moving casters are drawn anew every frame: only what reaches the cascade itself.
        _static_shadows.draw_moving(i, wf.casters, [&](const glm::mat4& view_proj) {
            // Moving casters are culled against the cascade's own matrix but drawn with the one
            // the cache passes in, which is why _draw_casters takes two.
            _draw_casters(wf.casters, out.light_view_proj[i], view_proj);
        });
    }
    // The offset is meant for shadow depth only; left on, it would also shift the depths of the
    // mesh pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Collects the visible instances of every group into one list, uploads it once, then draws a range
// of it per group. Expects the state set by _begin_depth_pass.
void Renderer::_draw_casters(const std::vector<DrawGroup>& list, const glm::mat4& cull,
                             const glm::mat4& view_proj) {
    const Planes planes(cull);
    std::vector<PassDraw> draws;
    _scratch.clear();
    for (const DrawGroup& g : list) {
        const size_t first = _scratch.size();
        const size_t n = cull_into(g, planes, 4, _scratch);
        if (n) draws.push_back({&g, first, n, 0.0f});
    }
    if (draws.empty()) return;
    _stream_instances(_scratch);
    _depth.get()->set("u_view_proj", view_proj);
    for (const PassDraw& d : draws) {
        const DrawGroup& g = *d.group;
        // Depth needs no materials, so a group covering the whole mesh takes one draw in place of
        // one per surface.
        const GpuSurface& s =
            g.surface == DrawGroup::WHOLE_MESH ? _cache.mesh_whole(g.mesh) : _cache.mesh(g.mesh)[g.surface];
        // The offset is in bytes: a matrix takes 64, so a range that starts at instance 3 begins
        // at byte 192.
        bind_instanced(s, _instance_buffer, d.first * sizeof(glm::mat4));
        glDrawElementsInstanced(GL_TRIANGLES, s.index_count, GL_UNSIGNED_INT, s.indices(),
                                static_cast<GLsizei>(d.count));
        ++_stats.draw_calls;
        ++_stats.shadow_draws;
    }
}

// Needs wf.environment to be set; the caller asks for a sky only when there is one.
void Renderer::_draw_sky(const WorldFrame& wf, const CameraView& cam) {
    const ProceduralSky& sky = wf.environment->sky;
    GlProgram* program = _sky.get();
    if (!program) return;
    // At the far plane, drawn only where nothing nearer has been.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value at the far plane, so a strict less-than test would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program->use();
    program->set("u_inv_view_proj", glm::inverse(cam.projection_matrix() * cam.view()));
    program->set("u_top", to_linear(sky.top_color));
    program->set("u_horizon", to_linear(sky.horizon_color));
    program->set("u_ground_horizon", to_linear(sky.ground_horizon_color));
    program->set("u_ground_bottom", to_linear(sky.ground_bottom_color));
    // The triangle's three vertices come without any vertex data, yet a core profile still demands
    // a bound vertex array.
    glBindVertexArray(_empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.draw_calls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Sets a material's uniforms along with its culling, depth and blend state. The program must
// already be in use, and any new state change here that can vary by material belongs in
// _draw_state_key too.
void Renderer::_set_material(GlProgram& p, const Material& m) {
    p.set("u_albedo", glm::vec4(to_linear(glm::vec3(m.albedo)), m.albedo.a));
    const float gloss = 1.0f - std::clamp(m.roughness, 0.0f, 1.0f);
    // Roughness 0 gives a power of 2048 and roughness 1 gives 2, doubling with every tenth of
    // gloss.
    const float power = std::exp2(10.0f * gloss + 1.0f);
    p.set("u_spec_power", power);
    // The factor grows with the power, making narrow highlights brighter, and a roughness of 1
    // leaves no highlight because gloss is 0.
    p.set("u_spec_scale", 0.04f * gloss * (power + 8.0f) / 8.0f);
    p.set("u_emission", to_linear(m.emission) * m.emission_energy);
    p.set("u_unshaded", m.unshaded ? 1 : 0);
    p.set("u_blend", m.transparency == Transparency::AlphaBlend ? 1 : 0);
    // The discarding variant also serves faded models that cut nothing.
    p.set("u_alpha_cut", m.transparency == Transparency::AlphaCut ? m.alpha_cut : 0.0f);
    if (m.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _cache.texture(m.texture, false));
    }
    if (m.two_sided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    if (m.depth_test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    const bool blend = m.transparency == Transparency::AlphaBlend;
    // Blended surfaces test depth but do not write it, so they cannot block other see-through
    // surfaces drawn after them.
    glDepthMask(blend || !m.depth_test ? GL_FALSE : GL_TRUE);
    if (blend) {
        glEnable(GL_BLEND);
        // Alpha uses a source factor of one so that coverage adds up properly: a half-transparent
        // surface over an empty picture leaves alpha 0.5, not 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

GlProgram* Renderer::_mesh_variant(int flags) {
    LazyProgram& p = _mesh[flags];
    // Counted before get, since fetching the program is what makes the first attempt.
    if (!p.tried()) ++_stats.programs_built;
    return p.get();
}

// Fading needs the discarding variant even for an opaque material, and unshaded materials skip the
// shadow code because they take no light.
int Renderer::_variant_flags(const Material& m, bool shadows, int fade_step) {
    return (m.transparency == Transparency::AlphaCut || fade_step > 0 ? DISCARD : 0) |
           (shadows && !m.unshaded ? SHADOWS : 0) | (m.texture ? TEXTURE : 0);
}

// The flags must stay below 16 to keep clear of the state bits, and the framebuffer sits above the
// low 8 bits. Framebuffer 3 with flags 0, two-sided and depth-tested, gives 768 + 16 + 32 = 816.
uint64_t Renderer::_draw_state_key(int flags, const Material& m) const {
    // Besides the program, what _set_material changes: culling, the depth test and blending.
    const uint64_t state = static_cast<uint64_t>(flags) | (m.two_sided ? 16u : 0u) |
                           (m.depth_test ? 32u : 0u) |
                           (m.transparency == Transparency::AlphaBlend ? 64u : 0u);
    return static_cast<uint64_t>(_target_fbo) << 8 | state;
}

// True only the first time a combination is met. Drivers may finish compiling a program when it
// first draws with new state, so such draws are worth counting.
bool Renderer::_meet_draw_state(int flags, const Material& m) {
    return _met_draw_states.insert(_draw_state_key(flags, m)).second;
}

// Programs keep their uniforms between draws, so one call per program and pass is enough. It also
// leaves the program in use.
void Renderer::_set_frame_uniforms(GlProgram& p, const WorldFrame& wf, const CameraView& cam,
                                   const ShadowCascades& shadows) {
    const WorldEnvironment* env = wf.environment;
    const glm::mat4 view = cam.view();
    p.use();
    p.set("u_view_proj", cam.projection_matrix() * view);
    p.set("u_view", view);
    p.set("u_camera_pos", glm::vec3(cam.world[3]));
    // Without an environment a plain grey ambient keeps shaded meshes visible; without a sun its
    // light is black.
    p.set("u_ambient", env ? to_linear(env->ambient_color) * env->ambient_energy : glm::vec3(0.3f));
    p.set("u_sun_color", wf.sun ? to_linear(wf.sun->color) * wf.sun->energy : glm::vec3(0.0f));
    p.set("u_sun_dir", wf.sun_direction);
    // These unit numbers must match the units that _set_material and _mesh_pass bind their
    // textures to.
    p.set("u_texture", 0);
    p.set("u_shadow_map", 1);
    if (shadows.count == 0) return;
    p.set("u_shadow_view", shadows.light_view);
    p.set("u_shadow_scale0", shadows.lookup[0].scale);
    p.set("u_shadow_offset0", shadows.lookup[0].offset);
    p.set("u_shadow_scale1", shadows.lookup[1].scale);
    p.set("u_shadow_offset1", shadows.lookup[1].offset);
    p.set("u_shadow_split", shadows.split[0]);
    // With a single cascade its split is also where shadows end; with two, the second split is.
    p.set("u_shadow_far", shadows.count == 2 ? shadows.split[1] : shadows.split[0]);
    p.set("u_shadow_texel", glm::vec2(shadows.texel_world[0], shadows.texel_world[1]));
    p.set("u_shadow_atlas", 1.0f / glm::vec2(_static_shadows.size()));
}

void Renderer::_mesh_pass(const WorldFrame& wf, const CameraView& cam, const ShadowCascades& shadows,
                          bool sky) {
    const glm::mat4 view = cam.view();
    const glm::mat4 view_proj = cam.projection_matrix() * view;
    const Planes planes(view_proj);
    const glm::vec3 eye = glm::vec3(cam.world[3]);
    // The camera looks along its negative z axis, so this yields depths that grow with distance.
    const glm::vec3 forward = -glm::vec3(cam.world[2]);

    // Opaque first, then blended from far to near, then what ignores depth, on top of everything.
    std::vector<PassDraw> solid, blended, overlay;
    _scratch.clear();
    for (const DrawGroup& g : wf.groups) {
        const size_t first = _scratch.size();
        const size_t n = cull_into(g, planes, 6, _scratch);
        if (!n) continue;
        const Material& m = *g.material;
        // Tested before transparency, so a blended material that ignores depth also lands in the
        // overlay list, which keeps the collected order.
        if (!m.depth_test) {
            overlay.push_back({&g, first, n, 0.0f});
        } else if (m.transparency == Transparency::AlphaBlend) {
            auto depth_of = [&](const glm::mat4& t) { return glm::dot(glm::vec3(t[3]) - eye, forward); };
            // Only the tail from first onward is sorted, because earlier ranges are already
            // referred to by index. Afterwards the first matrix is the group's farthest and
            // supplies its sort key.
            std::sort(_scratch.begin() + static_cast<long>(first), _scratch.end(),
                      [&](const glm::mat4& a, const glm::mat4& b) { return depth_of(a) > depth_of(b); });
            blended.push_back({&g, first, n, depth_of(_scratch[first])});
        } else {
            float nearest = INFINITY;
            for (size_t i = first; i < _scratch.size(); ++i)
                nearest = std::min(nearest, glm::dot(glm::vec3(_scratch[i][3]) - eye, forward));
            solid.push_back({&g, first, n, nearest});
        }
    }
    // Near to far, so that the depth test spares the shading of what is hidden.
    std::stable_sort(solid.begin(), solid.end(),
                     [](const PassDraw& a, const PassDraw& b) { return a.depth < b.depth; });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const PassDraw& a, const PassDraw& b) { return a.depth > b.depth; });
    if (_scratch.empty()) {
        if (sky) _draw_sky(wf, cam);
        return;
    }
    // Uploaded only after the instances are in final order. Sorting the draw lists moves just the
    // ranges, not the matrices.
    _stream_instances(_scratch);

    if (shadows.count > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _static_shadows.texture());
        // Back to unit 0, so that later texture binds do not displace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
    }
    // Each variant gets the frame's uniforms the first time this pass uses it.
    int prepared = 0;
    GlProgram* current = nullptr;
    for (const auto* list : {&solid, &blended, &overlay}) {
        // The sky goes behind what is solid and under what is see-through: drawn between them, it
        // shades only the pixels left uncovered.
        if (list == &blended && sky) {
            _draw_sky(wf, cam);
            // The sky put its own program in use, so the next draw must select its program again
            // even if it is the one used before.
            current = nullptr;
        }
        for (const PassDraw& d : *list) {
            const Material& m = *d.group->material;
            const int flags = _variant_flags(m, shadows.count > 0, d.group->fade_step);
            GlProgram* want = _mesh_variant(flags);
            // A variant that could not be built loses only its own draws.
            if (!want) continue;
            if (_meet_draw_state(flags, m)) ++_stats.new_draw_states;
            if (!(prepared & (1 << flags))) {
                _set_frame_uniforms(*want, wf, cam, shadows);
                prepared |= 1 << flags;
                current = want;
            } else if (want != current) {
                current = want;
                current->use();
            }
            _set_material(*current, m);
            // Set on every such draw, since a cut-out material that is not fading has to reset the
            // value to 0.
            if (flags & DISCARD)
                current->set("u_fade", static_cast<float>(d.group->fade_step) / DrawGroup::FADE_STEPS);
            const GpuSurface& s = _cache.mesh(d.group->mesh)[d.group->surface];
            bind_instanced(s, _instance_buffer, d.first * sizeof(glm::mat4));
            glDrawElementsInstanced(GL_TRIANGLES, s.index_count, GL_UNSIGNED_INT, s.indices(),
                                    static_cast<GLsizei>(d.count));
            ++_stats.draw_calls;
            ++_stats.mesh_draws;
            _stats.instances += static_cast<int>(d.count);
            // Three indices make a triangle: 36 indices drawn 1000 times add 12000. The product is
            // taken in 64 bits so that large instance counts do not overflow.
            _stats.triangles += static_cast<int64_t>(s.index_count / 3) * static_cast<int64_t>(d.count);
        }
    }
    // Undoes what the last material left behind, so labels, overlays and the next pass start from
    // depth testing and writing on and blending off.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace tob
