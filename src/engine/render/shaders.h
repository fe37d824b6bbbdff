#pragma once

namespace tob::shaders {

// Bodies without a #version line: glsl_prelude() supplies it, so that each source compiles both as
// GLSL 3.30 core and as GLSL ES 3.00.

// Lit or unshaded surfaces, one instance matrix per instance (attributes 3 to 6). Variants by
// #define: DISCARD (alpha-cut texels and faded pixels), SHADOWS, TEXTURE. A software rasteriser
// runs both sides of a branch, so what a draw does not use is left out of its variant rather than
// skipped at run time.
extern const char* const MESH_VS;
extern const char* const MESH_FS;
// Depth only, for the shadow map.
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
// The procedural sky on a full-screen triangle.
extern const char* const SKY_VS;
extern const char* const SKY_FS;
// Coloured, optionally textured triangles: the interface and the 3D labels.
extern const char* const FLAT_VS;
extern const char* const FLAT_FS;

}  // namespace tob::shaders
