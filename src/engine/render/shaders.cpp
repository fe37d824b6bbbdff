/*
 * Holds the GLSL for meshes, the shadow map's depth, the sky and flat coloured triangles as string
 * constants. The sRGB helpers are a C++ macro, since adjacent string literals join into one
 * source, and it is undefined again at the end. Mesh colours are lit in linear light and encoded
 * last, while the flat shader works on its colours as they come and multiplies them by alpha: red
 * at alpha 0.5 leaves as (0.5, 0, 0, 0.5), which calls for premultiplied blending.
 */
#include "engine/render/shaders.h"

namespace tob::shaders {

// Colours arrive in sRGB; lighting runs in linear light and the result is encoded back.
#define TOB_SRGB_FUNCS                                                                          \
    "vec3 srgb_to_linear(vec3 c) {\n"                                                           \
    "    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));\n"       \
    "}\n"                                                                                       \
    "vec3 linear_to_srgb(vec3 c) {\n"                                                           \
    "    c = clamp(c, 0.0, 1.0);\n"                                                             \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
    "}\n"

// The instance matrix arrives as four column vectors because a mat4 attribute takes four locations
// anyway. The normal uses the matrix's upper 3x3 and not its inverse transpose, which holds only
// while scaling is even; its length is restored in the fragment shader. v_depth is negated because
// the view looks down -Z, so it grows with distance in front of the camera and can be compared
// with the cascade split.
const char* const MESH_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_m0;
layout(location = 4) in vec4 a_m1;
layout(location = 5) in vec4 a_m2;
layout(location = 6) in vec4 a_m3;
uniform mat4 u_view_proj;
uniform mat4 u_view;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out float v_depth;
void main() {
    mat4 m = mat4(a_m0, a_m1, a_m2, a_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    v_world = w.xyz;
    // Node transforms turn and scale evenly; uneven shapes are baked into the meshes themselves.
    v_normal = mat3(m) * a_normal;
    v_uv = a_uv;
    v_depth = -(u_view * w).z;
    gl_Position = u_view_proj * w;
}
)";

// At a fade of 0.5 the dither drops the 8 pixels of each 4x4 block whose index is 0 to 7, as
// 7.5/16 is below 0.5 and 8.5/16 is not. The shadow lookup moves 1.5 texels along the normal when
// the sun is head-on and 3.5 when it grazes. Its x is clamped two texels inside the cascade's half
// of the atlas, so filtering cannot read the neighbouring cascade. Over the last tenth of the
// shadow distance the shadow fades out: with a far of 100, depth 95 gets half strength. Emission
// is added after lighting, so shadows do not dim it.
const char* const MESH_FS = TOB_SRGB_FUNCS R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in float v_depth;
uniform vec4 u_albedo;
uniform float u_spec_power;  // the highlight's sharpness and its energy-keeping scale, per material
uniform float u_spec_scale;
uniform vec3 u_emission;
uniform int u_unshaded;
uniform int u_blend;
uniform float u_alpha_cut;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sun_color;
uniform vec3 u_sun_dir;  // the way the light travels
uniform vec3 u_camera_pos;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_view;     // the light's view; each cascade's box scales and moves it
uniform vec3 u_shadow_scale0;
uniform vec3 u_shadow_offset0;
uniform vec3 u_shadow_scale1;
uniform vec3 u_shadow_offset1;
uniform float u_shadow_split;
uniform float u_shadow_far;
uniform vec2 u_shadow_texel;   // world size of one texel per cascade
uniform vec2 u_shadow_atlas;   // 1 / atlas size in texels
uniform float u_fade;          // share of pixels left out
out vec4 o_color;

#ifdef DISCARD
// A 4x4 ordered dither: each step of fade leaves out one more pixel of every 4x4 block, spread
// evenly, so a faded model needs neither blending nor sorting. The Bayer matrix's entry is the
// bits of (x ^ y, y) interleaved and reversed, which a rasteriser on the CPU does faster than it
// indexes a table.
float dither_threshold() {
    ivec2 p = ivec2(gl_FragCoord.xy) & 3;
    int d = p.x ^ p.y;
    int i = ((d & 1) << 3) | ((p.y & 1) << 2) | (d & 2) | ((p.y & 2) >> 1);
    return (float(i) + 0.5) / 16.0;
}
#endif

#ifdef SHADOWS
// Every value is picked rather than branched to: a rasteriser on the CPU runs both sides of a
// branch that differs between pixels, and pays for the masks on top.
float sun_visibility(vec3 n, float ndl) {
    bool near = v_depth < u_shadow_split;
    float texel = near ? u_shadow_texel.x : u_shadow_texel.y;
    float margin = u_shadow_atlas.x * 2.0;
    vec2 range = near ? vec2(margin, 0.5 - margin) : vec2(0.5 + margin, 1.0 - margin);
    // Pushing the lookup out along the normal keeps lit faces free of acne.
    vec3 p = v_world + n * texel * (1.5 + 2.0 * (1.0 - ndl));
    // The cascades share the light's view and differ only in their boxes: one product, and
    // picking a box is cheaper than picking a whole matrix.
    vec3 c = (u_shadow_view * vec4(p, 1.0)).xyz * (near ? u_shadow_scale0 : u_shadow_scale1) +
             (near ? u_shadow_offset0 : u_shadow_offset1);
    // One comparison lookup: the sampler's bilinear filter already blends four texels' results.
    float vis = texture(u_shadow_map, vec3(clamp(c.x, range.x, range.y), c.y, c.z));
    float fade = clamp((u_shadow_far - v_depth) / (u_shadow_far * 0.1), 0.0, 1.0);
    return c.z >= 1.0 || v_depth > u_shadow_far ? 1.0 : mix(1.0, vis, fade);
}
#endif

void main() {
#ifdef DISCARD
    if (u_fade > dither_threshold()) discard;
#endif
    // u_albedo arrives in linear light already; only texels need decoding.
    vec4 base = u_albedo;
#ifdef TEXTURE
    vec4 t = texture(u_texture, v_uv);
    base *= vec4(srgb_to_linear(t.rgb), t.a);
#endif
#ifdef DISCARD
    // Only this variant may discard: a shader that can discard loses early depth rejection.
    if (base.a < u_alpha_cut) discard;
#endif
    vec3 albedo = base.rgb;
    vec3 color = albedo;
    if (u_unshaded == 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -u_sun_dir;
        float ndl = max(dot(n, l), 0.0);
#ifdef SHADOWS
        // Where the sun does not reach, ndl is 0 and the visibility is multiplied away.
        float vis = sun_visibility(n, ndl);
#else
        float vis = 1.0;
#endif
        vec3 v = normalize(u_camera_pos - v_world);
        vec3 h = normalize(l + v);
        float spec = u_spec_scale * pow(max(dot(n, h), 0.0), u_spec_power);
        color = albedo * u_ambient + (albedo + vec3(spec)) * u_sun_color * ndl * vis;
    }
    color += u_emission;
    o_color = vec4(linear_to_srgb(color), u_blend != 0 ? base.a : 1.0);
}
)";

// The position and the matrix columns keep the locations they have in MESH_VS, so the same vertex
// and instance layout serves both passes. Locations 1 and 2 are simply not read.
const char* const DEPTH_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 a_m0;
layout(location = 4) in vec4 a_m1;
layout(location = 5) in vec4 a_m2;
layout(location = 6) in vec4 a_m3;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (mat4(a_m0, a_m1, a_m2, a_m3) * vec4(a_pos, 1.0)); }
)";

// The depth comes from the vertex position; the colour is a constant. Nothing is sampled or
// discarded, so cut-out and dithered surfaces cast the shadow of their full triangles.
const char* const DEPTH_FS = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole screen. With z and w both 1 the depth lands exactly on the far plane, so
// against a buffer cleared to 1 the depth test has to accept equal values.
const char* const SKY_VS = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's points on the near and far planes, each divided by w,
// which works for orthographic cameras too. k is 0 at the horizon and 1 straight up or down. The
// exponents set how quickly the horizon colour gives way: at k = 0.1 the sky is about half way to
// its top colour, while the ground has already reached over 99% of its bottom colour.
const char* const SKY_FS = TOB_SRGB_FUNCS R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground_horizon;
uniform vec3 u_ground_bottom;
out vec4 o_color;
void main() {
    vec4 near = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec4 far = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float angle = acos(clamp(dir.y, -1.0, 1.0));
    vec3 c;
    if (dir.y >= 0.0) {
        float k = 1.0 - angle / 1.5707963;
        c = mix(u_horizon, u_top, clamp(1.0 - pow(1.0 - k, 1.0 / 0.15), 0.0, 1.0));
    } else {
        float k = (angle - 1.5707963) / 1.5707963;
        c = mix(u_ground_horizon, u_ground_bottom, clamp(1.0 - pow(1.0 - k, 1.0 / 0.02), 0.0, 1.0));
    }
    o_color = vec4(linear_to_srgb(c), 1.0);
}
)";

// Locations 1 and 2 mean texture coordinates and colour here, not normal and texture coordinates
// as in MESH_VS, so the two vertex layouts cannot be exchanged. A single matrix places the
// vertices; there is no per-instance data.
const char* const FLAT_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// Output is premultiplied; a picture of an embedded 3D view already is, and its rows run bottom-up.
const char* const FLAT_FS = R"(
in vec2 v_uv;
in vec4 v_color;
// 0 colour, 1 straight-alpha texture, 2 premultiplied texture, 3 coverage: white with the red
// channel as alpha (read here, since WebGL 2 has no texture swizzle)
uniform int u_mode;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    if (u_mode == 2) {
        o_color = texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y)) * vec4(v_color.rgb * v_color.a, v_color.a);
        return;
    }
    vec4 c = v_color;
    if (u_mode == 1) c *= texture(u_texture, v_uv);
    if (u_mode == 3) c.a *= texture(u_texture, v_uv).r;
    o_color = vec4(c.rgb * c.a, c.a);
}
)";

#undef TOB_SRGB_FUNCS

}  // namespace tob::shaders
