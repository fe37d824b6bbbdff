#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/render/canvas.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/label_layout.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_collect.h"
#include "engine/render/shaders.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/shadow_fit.h"

namespace tob {

class Font;
class ViewCover;
class Viewport3D;

// Counts of the last frame, for benchmarks and tests.
struct RenderStats {
    int draw_calls = 0;             // every draw command issued
    int mesh_draws = 0;             // instanced draws of the main passes
    int shadow_draws = 0;           // instanced draws into the shadow map
    int static_shadow_redraws = 0;  // cascades whose static casters were drawn again
    // First-time work, which a world's preparation behind a ViewCover does ahead of its first frame.
    int programs_built = 0;   // shader programs compiled and linked
    int new_draw_states = 0;  // draws in a shader and state combination new to their target
    int mesh_uploads = 0;     // meshes copied to the GPU
    int instances = 0;        // mesh instances drawn in the main passes
    int64_t triangles = 0;    // triangles of the main passes' draws
    int labels = 0;
    int canvas_batches = 0;
    int viewports = 0;
};

// One frame: a 3D world seen through its current camera, then the interface above it.
struct FrameDesc {
    Node* world = nullptr;
    glm::ivec2 size{0};  // window pixels
    // The 3D view is drawn at this fraction of the window's size and stretched bilinearly.
    float render_scale = 1.0f;
    // Drawn in order above the 3D view; canvas pixels times `canvas_scale` are window pixels.
    std::vector<const Canvas*> overlays;
    float canvas_scale = 1.0f;
};

// The forward renderer on OpenGL 3.3 core or OpenGL ES 3.0. It owns every GPU object it makes and
// uploads the CPU data it is handed (meshes, images) the first time it draws them. A world behind
// a ViewCover is not drawn: the frame shows the cover and does a piece of that first-time work.
class Renderer {
  public:
    // Null when no usable GL context is current; `error` says why.
    static std::unique_ptr<Renderer> create(std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the window's framebuffer.
    void draw(const FrameDesc& frame);
    // Draws a world alone into a picture (tools, tests): multisampled, with or without background.
    Image render_image(Node* world, glm::ivec2 size, bool transparent_background = false, int samples = 4);
    // The window's framebuffer as it is now, top row first.
    static Image read_window(glm::ivec2 size);

    const RenderStats& stats() const { return _stats; }
    GpuCache& cache() { return _cache; }

    bool shadows_enabled = true;
    int shadow_resolution = 1024;  // texels per cascade side

  private:
    Renderer() = default;
    bool _init(std::string* error);

    struct ViewportTarget {
        std::weak_ptr<const Image> stand_in;
        RenderTarget target;
    };

    // Draws one gathered world into `fbo`, `size` pixels.
    void _draw_world_frame(const WorldFrame& wf, GLuint fbo, glm::ivec2 size, bool transparent);
    // Binds `fbo` as the target of the world's draws and clears all of it.
    void _clear(GLuint fbo, glm::ivec2 size, glm::vec4 colour);
    void _draw_viewports(const std::vector<Viewport3D*>& viewports);
    // The cascades the frame's sun casts into, none without shadows.
    ShadowCascades _fit_shadows(const WorldFrame& wf, const CameraView& cam);
    // Fills the atlas of `shadows` and points its cascades at it.
    void _shadow_pass(const WorldFrame& wf, ShadowCascades& shadows);
    // The state every depth draw into the shadow atlas uses.
    void _begin_depth_pass();
    // Depth of the casters in the list that fall inside `cull`'s view, seen through `view_proj`,
    // into the bound target.
    void _draw_casters(const std::vector<DrawGroup>& list, const glm::mat4& cull, const glm::mat4& view_proj);
    void _mesh_pass(const WorldFrame& wf, const CameraView& cam, const ShadowCascades& shadows, bool sky);
    void _draw_sky(const WorldFrame& wf, const CameraView& cam);
    void _draw_labels(const WorldFrame& wf, const CameraView& cam);
    void _draw_overlays(const FrameDesc& frame);
    void _stream_instances(const std::vector<glm::mat4>& data);
    void _set_material(GlProgram& p, const Material& m);
    void _set_frame_uniforms(GlProgram& p, const WorldFrame& wf, const CameraView& cam,
                             const ShadowCascades& shadows);
    GLuint _image_texture(const std::shared_ptr<const Image>& img, bool linear, bool* premultiplied);

    // One piece of the first-time work of drawing `wf` into `fbo` (renderer_cover.cpp); true
    // when none was left.
    bool _prepare(const WorldFrame& wf, const CameraView& cam, GLuint fbo);
    bool _prepare_resources(const WorldFrame& wf, bool shadows);
    bool _prepare_static_shadows(const WorldFrame& wf, ShadowCascades& shadows);
    bool _warm_draw_states(const WorldFrame& wf, const CameraView& cam, const ShadowCascades& shadows);
    void _draw_cover(const FrameDesc& frame, const ViewCover& cover);

    // Alpha cut and fading share one variant: each program costs the driver about a megabyte.
    enum MeshVariant { DISCARD = 1, SHADOWS = 2, TEXTURE = 4, VARIANTS = 8 };
    static int _variant_flags(const Material& m, bool shadows, int fade_step);
    // Built on first use (counted in the stats); null when the driver refused it.
    GlProgram* _mesh_variant(int flags);
    // A software rasteriser generates code for every shader and state combination it meets in a
    // target: true the first time this one is met in the bound target.
    bool _meet_draw_state(int flags, const Material& m);
    uint64_t _draw_state_key(int flags, const Material& m) const;

    // Only the interface's program is built at once: the others wait for the first draw that
    // needs them. Mesh variants by their MeshVariant flags.
    std::vector<LazyProgram> _mesh;
    LazyProgram _depth{shaders::DEPTH_VS, shaders::DEPTH_FS, "depth"};
    LazyProgram _sky{shaders::SKY_VS, shaders::SKY_FS, "sky"};
    GlProgram _flat;
    GLuint _instance_buffer = 0;
    GLuint _flat_vao = 0, _flat_vbo = 0;
    GLuint _canvas_vao = 0, _canvas_vbo = 0;
    GLuint _empty_vao = 0;
    GpuCache _cache;
    SceneCollector _collector;
    StaticShadowCache _static_shadows;
    RenderTarget _scaled;
    RenderTarget _offscreen;
    std::unordered_map<const Image*, ViewportTarget> _viewports;
    int _viewport_depth = 0;  // views inside views, drawn innermost first
    GLuint _target_fbo = 0;   // what the world being drawn goes into
    // The frame's label keep-out areas, as fractions of the view (y down); only the main view's.
    std::vector<ScreenBox> _label_keep_out;
    std::unordered_set<uint64_t> _met_draw_states;
    // A rasteriser on the CPU resolves multisampled views slowly and builds fresh code for the
    // resolve on every start: there embedded views are drawn without multisampling.
    bool _software = false;
    std::shared_ptr<Font> _font;
    RenderStats _stats;
    std::vector<glm::mat4> _scratch;
};

}  // namespace tob
