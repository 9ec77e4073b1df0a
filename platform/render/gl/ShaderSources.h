// GLSL of every pass, kept to what both GLSL ES 3.00 and GLSL 3.30 core accept.
#pragma once

namespace platform::shaders {

/// Lit, instanced meshes. The fragment shader is built once per surface with SURFACE defined
/// (0 plain, 1 wood, 2 iron, 3 rock, 4 skin pattern, 5 floor lanes): a software renderer runs every
/// branch of a shader, so each surface pays only for its own noise.
extern const char* const MESH_VS;
extern const char* const MESH_FS;
/// Soft contact shadows: blurred rounded rectangles lying on a floor.
extern const char* const SHADOW_VS;
extern const char* const SHADOW_FS;
/// Face labels: instanced quads sampling the text atlas.
extern const char* const LABEL_VS;
extern const char* const LABEL_FS;
/// Camera-facing particle sprites.
extern const char* const PARTICLE_VS;
extern const char* const PARTICLE_FS;
/// Coloured triangles in the world: trails and dashed lines.
extern const char* const RIBBON_VS;
extern const char* const RIBBON_FS;
/// The background gradient behind the scene.
extern const char* const BACKGROUND_VS;
extern const char* const BACKGROUND_FS;
/// Screen-space UI: distance-field shapes and one texture (sprites, texts or a render texture)
/// per batch.
extern const char* const UI_VS;
extern const char* const UI_FS;
/// The finished frame copied texel for texel onto the window.
extern const char* const PRESENT_VS;
extern const char* const PRESENT_FS;

}  // namespace platform::shaders
