// The shader sources. Colours leave the 2D passes premultiplied; the meshes blend straight alpha.
#include "platform/render/gl/ShaderSources.h"

namespace platform::shaders {

// Shared by the world passes: light from above the player's shoulder, fog into the background.
#define WORLD_UNIFORMS               \
    "uniform mat4 uViewProj;\n"      \
    "uniform vec3 uCameraPos;\n"     \
    "uniform vec3 uLightDir;\n"      \
    "uniform vec3 uLightColor;\n"    \
    "uniform vec3 uSkyAmbient;\n"    \
    "uniform vec3 uGroundAmbient;\n" \
    "uniform vec3 uFogColor;\n"      \
    "uniform vec2 uFogRange;\n"

// SURFACE: 0 plain, 1 wood, 2 iron, 3 rock, 4 skin pattern, 5 floor lanes. Only what a surface
// reads is passed to its fragment shader: every varying costs a software rasteriser setup work.
#define MESH_VARYINGS(io)                                                       \
    io " vec3 vLight;\n" io " float vFog;\n" io                                 \
       " vec4 vColor;\n"                                                        \
       "#if SURFACE != 5\n" io " vec3 vNormal;\n" io " vec3 vToEye;\n flat " io \
       " float vGloss;\n#endif\n"                                               \
       "#if SURFACE >= 1 && SURFACE <= 3\n" io                                  \
       " vec3 vLocal;\n#endif\n"                                                \
       "#if SURFACE >= 1\n" io                                                  \
       " vec3 vScale;\n#endif\n"                                                \
       "#if SURFACE >= 4\n" io " vec2 vUv;\n" io " vec4 vAccent;\n flat " io    \
       " vec2 vPattern;\n#endif\n"

// SURFACE must be defined ahead of this text with the same value as for MESH_FS, or the varyings
// of the two stages would not match. The normal is divided by the squared scale because
// multiplying by the model then puts one factor back: at x scale 2, 1 becomes 1/4 and then 1/2,
// the inverse scale wanted. The 1e-8 floor keeps a flattened axis from dividing by zero. This
// holds for rotation and scale, not shear. uLightDir points towards the light and must have unit
// length; fog stops at 0.55, so far meshes never vanish into it.
const char* const MESH_VS = WORLD_UNIFORMS MESH_VARYINGS("out") R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iAccent;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // Normals through the inverse transpose of rotation * scale: rotation * (n / scale^2).
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vec3 toEye = uCameraPos - world.xyz;
    // Ambient and diffuse light and fog per vertex: faces are flat and edges small, so this
    // matches per-pixel light, and the fragment shader is left with the highlight only.
    vLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uLightDir), 0.0);
    vFog = smoothstep(uFogRange.x, uFogRange.y, length(toEye)) * 0.55;
    vColor = iColor;
#if SURFACE != 5
    vNormal = n;
    vToEye = toEye;
    vGloss = iParams.y;
#endif
#if SURFACE >= 1 && SURFACE <= 3
    vLocal = aPos;
#endif
#if SURFACE >= 1
    vScale = sqrt(s2);
#endif
#if SURFACE >= 4
    vUv = aUv;
    vAccent = iAccent;
    vPattern = iParams.zw;
#endif
    gl_Position = uViewProj * world;
}
)";

// Noise is sampled at vLocal * vScale, so the grain keeps its size when a mesh is stretched
// instead of stretching along. Pattern ids are rounded from a float, and an id outside 1 to 4
// draws the grid. For lanes, with N = 4, uv.x 0.25 gives fract(1.5) - 0.5 = 0, a line; uv.x 0
// gives 0 too, which is why inside keeps only 0.125 to 0.875. Dividing by lanes and multiplying by
// vScale.x turns d back into a length, so lines stay equally wide at any lane count. The highlight
// is added after albedo, so dark surfaces still shine.
const char* const MESH_FS = WORLD_UNIFORMS MESH_VARYINGS("in") R"(
out vec4 fragColor;

#if SURFACE >= 1 && SURFACE <= 3
float hash13(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float vnoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(hash13(i), hash13(i + vec3(1, 0, 0)), f.x);
    float b = mix(hash13(i + vec3(0, 1, 0)), hash13(i + vec3(1, 1, 0)), f.x);
    float c = mix(hash13(i + vec3(0, 0, 1)), hash13(i + vec3(1, 0, 1)), f.x);
    float d = mix(hash13(i + vec3(0, 1, 1)), hash13(i + vec3(1, 1, 1)), f.x);
    return mix(mix(a, b, f.y), mix(c, d, f.y), f.z);
}
float fbm(vec3 p) {
    float sum = 0.0, amp = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amp * vnoise(p);
        p = p * 2.03 + 1.7;
        amp *= 0.5;
    }
    return sum;
}
#endif
#if SURFACE >= 4
float lineMask(float d, float halfWidth) {
    float aa = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(halfWidth - aa, halfWidth + aa, d);
}
#endif
#if SURFACE == 4
float patternMask(int id, vec2 uv) {
    if (id == 1) return lineMask(abs(fract((uv.x + uv.y) * 3.0) - 0.5), 0.18);
    if (id == 2) return lineMask(length(fract(uv * 4.0) - 0.5), 0.22);
    if (id == 3) return mod(floor(uv.x * 4.0) + floor(uv.y * 4.0), 2.0);
    if (id == 4) return lineMask(abs(sin(uv.x * 12.0 + sin(uv.y * 9.0) * 1.5)), 0.35);
    return max(lineMask(abs(fract(uv.x * 5.0) - 0.5), 0.05), lineMask(abs(fract(uv.y * 5.0) - 0.5), 0.05));
}
#endif

void main() {
    vec3 albedo = vColor.rgb;
#if SURFACE != 5
    float highlightStrength = vGloss;
    float highlightPower = mix(10.0, 90.0, vGloss);
#endif
#if SURFACE == 1
    // Wood: growth rings around the z axis, wavy and fibrous.
    vec3 lp = vLocal * vScale;
    float r = length(lp.xy * vec2(1.0, 0.7) + vec2(0.41, -0.23)) + 0.07 * vnoise(lp * 5.0);
    float ring = fract(r * 7.5);
    float band = smoothstep(0.0, 0.2, ring) * smoothstep(1.0, 0.6, ring);
    float fibre = vnoise(vec3(lp.x * 40.0, lp.y * 40.0, lp.z * 3.0));
    albedo *= mix(0.7, 1.1, band) * (0.9 + 0.14 * fibre);
    highlightStrength *= 0.35;
#elif SURFACE == 2
    // Iron: fine brushed streaks and a brighter, tighter highlight.
    vec3 lp = vLocal * vScale;
    float streak = vnoise(vec3(lp.x * 2.0, (lp.y + lp.z) * 110.0, lp.x * 3.0));
    float blotch = vnoise(lp * 3.0);
    albedo *= (0.82 + 0.26 * streak) * (0.9 + 0.15 * blotch);
    highlightStrength = 0.9;
    highlightPower = 70.0;
#elif SURFACE == 3
    // Rock: mottled stone with dark cracks.
    vec3 lp = vLocal * vScale;
    float f = fbm(lp * 2.6);
    float crack = 1.0 - smoothstep(0.0, 0.05, abs(vnoise(lp * 4.2 + 3.1) - 0.5));
    albedo *= (0.68 + 0.6 * f) * (1.0 - 0.45 * crack);
    highlightStrength *= 0.15;
#elif SURFACE == 4
    albedo = mix(albedo, vAccent.rgb, patternMask(int(vPattern.x + 0.5), vUv) * vAccent.a);
#elif SURFACE == 5
    // Lane lines along the field: N lanes, lines between them, none at the edges.
    float lanes = max(vPattern.y, 1.0);
    float d = abs(fract(vUv.x * lanes + 0.5) - 0.5) / lanes * vScale.x;
    float inside = step(0.5 / lanes, vUv.x) * step(vUv.x, 1.0 - 0.5 / lanes);
    albedo = mix(albedo, vAccent.rgb, lineMask(d, 0.035) * inside * vAccent.a);
#endif
#if SURFACE == 5
    // The floor is matte: no highlight to work out.
    vec3 col = albedo * vLight;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToEye);
    vec3 h = normalize(uLightDir + v);
    float highlight = pow(max(dot(n, h), 0.0), highlightPower) * highlightStrength;
    float rim = 1.0 - max(dot(n, v), 0.0);
    rim *= rim;
    vec3 col = albedo * vLight + uLightColor * highlight * 0.55 + (rim * rim * 0.1) * uSkyAmbient;
#endif
    fragColor = vec4(mix(col, uFogColor, vFog), vColor.a);
}
)";

#undef MESH_VARYINGS

const char* const SHADOW_VS = WORLD_UNIFORMS R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iCenter;
layout(location = 4) in vec4 iShape;
out vec2 vLocal;
out vec4 vShape;
out float vBlur;
void main() {
    float blur = 0.3 * max(iShape.x, iShape.y) + 0.05;
    vec2 extent = iShape.xy + vec2(blur);
    vec2 local = aCorner * 2.0 * extent;
    float c = cos(iCenter.w), s = sin(iCenter.w);
    vec3 world = iCenter.xyz + vec3(c * local.x + s * local.y, 0.0, -s * local.x + c * local.y);
    vLocal = local;
    vShape = iShape;
    vBlur = blur;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// d is the signed distance to a rounded box, negative inside, with vShape.z as corner radius; the
// radius must not exceed the smaller half size. Opacity vShape.w holds in full down to 0.7 blur
// inside the outline and is gone one blur outside it. With a blur of 0.2 that is from -0.14 to
// 0.2, leaving about 0.63 of it on the outline itself. Black reads the same as straight or
// premultiplied colour.
const char* const SHADOW_FS = R"(
in vec2 vLocal;
in vec4 vShape;
in float vBlur;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float a = vShape.w * (1.0 - smoothstep(-vBlur * 0.7, vBlur, d));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// iRect and iUv must be cut together, corner for corner, or the picture shifts on its face. The v
// flip makes the quad's bottom edge, t.y = 0, read iUv.w. A label looks along its local -z, so the
// model's third column gives one shade for the whole quad, from 0.82 turned away to 1 facing the
// light; that column must not be zero. If a texture held the upper 256 of 1024 atlas rows,
// uUvScale.y would be 4.
const char* const LABEL_VS = WORLD_UNIFORMS R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iRect;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 iColor;
// The atlas's coordinates to its texture's, which holds only its upper rows.
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // The quad covers the part of the label's square that can colour a pixel.
    vec2 t = aCorner + 0.5;
    vec4 world = model * vec4(mix(iRect.xy, iRect.zw, t), 0.0, 1.0);
    // The picture's rows run top to bottom; local +y is up.
    vUv = mix(iUv.xy, iUv.zw, vec2(t.x, 1.0 - t.y)) * uUvScale;
    vec3 facing = normalize(-iModel2.xyz);
    float shade = 0.82 + 0.18 * max(dot(facing, uLightDir), 0.0);
    vColor = vec4(iColor.rgb * shade, iColor.a);
    vFog = smoothstep(uFogRange.x, uFogRange.y, length(uCameraPos - world.xyz)) * 0.55;
    gl_Position = uViewProj * world;
}
)";

// Texels must come premultiplied. The vertex colour does not, so its alpha is multiplied in here,
// once, over colour and coverage alike. The fog colour is weighted by t.a to stay premultiplied;
// without that, the empty parts of the quad would add a fog-coloured square.
const char* const LABEL_FS = WORLD_UNIFORMS R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv) * vec4(vColor.rgb, 1.0) * vColor.a;
    fragColor = vec4(mix(t.rgb, uFogColor * t.a, vFog), t.a);
}
)";

// The camera's right and up vectors span the quad, so it faces the camera whatever its turn. They
// must have unit length for iSize to be the full width and height in world units. iPos.w is in
// radians, while ParticleInstance::rotation is in degrees, so it has to be converted on the way
// in. Positive angles turn counter-clockwise on screen.
const char* const PARTICLE_VS = WORLD_UNIFORMS R"(
uniform vec3 uCamRight;
uniform vec3 uCamUp;
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iPos;
layout(location = 4) in vec4 iSize;
layout(location = 5) in vec4 iUv;
layout(location = 6) in vec4 iColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(iPos.w), s = sin(iPos.w);
    vec2 k = aCorner * iSize.xy;
    vec2 r = vec2(c * k.x - s * k.y, s * k.x + c * k.y);
    vec3 world = iPos.xyz + uCamRight * r.x + uCamUp * r.y;
    vUv = mix(iUv.xy, iUv.zw, vec2(aCorner.x + 0.5, 0.5 - aCorner.y));
    vColor = vec4(iColor.rgb * iColor.a, iColor.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const PARTICLE_FS = R"(
uniform sampler2D uSprites;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uSprites, vUv) * vColor;
}
)";

// Positions arrive in world space, with no model matrix. Fog is mixed in before the multiplication
// by alpha, so it tints the ribbon without making a faded end more visible. Being worked out per
// vertex, it is only interpolated along a long segment.
const char* const RIBBON_VS = WORLD_UNIFORMS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(uCameraPos - aPos)) * 0.55;
    vec3 rgb = mix(aColor.rgb, uFogColor, fog);
    vColor = vec4(rgb * aColor.a, aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Interpolating premultiplied colour lets a vertex with alpha 0 add no colour of its own, so
// ribbons fade out without a tinted fringe.
const char* const RIBBON_FS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give p = (0,0), (2,0) and
// (0,2). The colour at the third vertex runs past uTop and must not be clamped, since the screen's
// top edge lies halfway up, at p.y = 1, where it equals uTop. At depth 1, a strict less-than test
// against a depth cleared to 1 would reject it.
const char* const BACKGROUND_VS = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    // One triangle over the whole screen, at the far plane; its y runs 0..2, the screen 0..1.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vColor = mix(uBottom, uTop, p.y);
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Alpha 1 makes the gradient cover the old picture under straight or premultiplied blending.
const char* const BACKGROUND_FS = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions are in the units of uScreen from the top left, y down: on a 1000 by 500 screen, (250,
// 125) becomes (-0.5, 0.5). vMode and vClip are flat, taken from one vertex of each triangle, so
// all corners of a quad must carry the same values. A batch whose texture holds its whole picture
// needs a uUvScale of 1.
const char* const UI_VS = R"(
uniform vec2 uScreen;
// A batch's texture coordinates to its texture's: the UI atlas's texture holds only its upper
// rows.
uniform vec2 uUvScale;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aMode;
layout(location = 6) in vec4 aClip;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
flat out vec4 vMode;
flat out vec4 vClip;
void main() {
    vPos = aPos;
    vUv = aUv * uUvScale;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    vClip = aClip;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vClip holds left, top, right and bottom in the units of aPos. Mode x above 2.5 ignores the
// texture's alpha and draws it opaque before tinting; other textured modes expect premultiplied
// texels. vShape.w is the width of the soft edge, at least 0.75: at width 2, cover falls from 1 to
// 0 between d = -1 and d = 1. With mode z set, mode y is the filled share of the circle: a point
// straight right of the centre is at 0.25 and one straight left at 0.75, so a fill of 0.5 keeps
// only the first.
const char* const UI_FS = R"(
uniform sampler2D uTexture;
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
flat in vec4 vMode;
flat in vec4 vClip;
out vec4 fragColor;
void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w) discard;
    // Shapes (mode 0) are a rounded-box distance; everything else samples the batch's texture.
    // Both are worked out and one is kept, which costs a software rasteriser less than a branch.
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float cover = clamp(0.5 - d / max(vShape.w, 0.75), 0.0, 1.0);
    vec4 t = texture(uTexture, vUv);
    if (vMode.x > 2.5) t = vec4(t.rgb, 1.0);
    vec4 c = vMode.x < 0.5 ? vColor * cover : t * vColor;
    if (vMode.z > 0.5) {
        // Radial fill, clockwise from the top (screen y grows downwards).
        float a = atan(vLocal.x, -vLocal.y);
        if (a < 0.0) a += 6.2831853;
        if (a / 6.2831853 > vMode.y) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// The same three-vertex triangle as the background, but at middle depth, so a depth test left on
// could reject it. It passes no coordinates, as the fragment shader goes by pixel position.
const char* const PRESENT_VS = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies pixel for pixel without filtering: the pixel centre 10.5 truncates to texel 10. uFrame
// must therefore be at least as large as the area drawn, which has to start at the window's
// origin. Alpha is set to 1 so that what blending left in the frame's alpha does not reach the
// window.
const char* const PRESENT_FS = R"(
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

#undef WORLD_UNIFORMS

}  // namespace platform::shaders
