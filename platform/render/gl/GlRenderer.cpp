// One frame: gather what the scene shows, then for each camera draw solid meshes, the background
// behind them, contact shadows, face labels, see-through meshes, trails and aim lines, particles;
// then the UI, resolve, present. Solid meshes of one kind and all labels each go out in one
// instanced draw.
#include "platform/render/gl/GlRenderer.h"

#include "platform/render/gl/Gl.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DashedLineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/MeshFactory.h"
#include "platform/render/gl/MipChain.h"
#include "platform/render/gl/ParticleSimulator.h"
#include "platform/render/gl/RendererPictures.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/SpriteAtlas.h"
#include "platform/render/gl/TextAtlas.h"
#include "platform/render/gl/TextRasterizer.h"
#include "platform/render/gl/UiPainter.h"
#include "platform/render/ui/UiLayout.h"

namespace platform {

namespace {

constexpr int LABEL_CELL = RendererPictures::LABEL_CELL;
constexpr int UI_ATLAS = RendererPictures::UI_ATLAS;
/// How far past a label picture's last coloured texel its filtering still reaches: bilinear at
/// the smallest level blends in the next texel of four, up to six texels on. A label's quad is
/// cut to its coloured part and this much around it; the rest would draw nothing.
constexpr int LABEL_FILTER_REACH = 8;
// The scene's light: from above and from the player's side, slightly from the left, so the faces
// the player sees are lit and the numbers on them read well.
const Vec3 LIGHT_DIR = Vec3{-0.3f, 0.85f, -0.8f}.Normalized();
// Balanced so a face turned to the sky comes out at about its own colour, not washed out.
constexpr float LIGHT_COLOR[3] = {0.52f, 0.5f, 0.47f};
constexpr float SKY_AMBIENT[3] = {0.6f, 0.62f, 0.67f};
constexpr float GROUND_AMBIENT[3] = {0.38f, 0.36f, 0.36f};
constexpr float FOG_RANGE[2] = {28.0f, 95.0f};
// Mesh shader variants: the five Material surfaces, and the floor's lane lines.
constexpr int SURFACE_COUNT = 6;
constexpr int LANES_VARIANT = 5;
// Never black: what the screen shows when no camera draws it.
constexpr Color NO_CAMERA{0.19f, 0.30f, 0.47f, 1};
// The programs the first frame did not need are built from this long after it, on the splash.
// A browser's GPU process is busy with the page's start for a while after its first frame, and
// any question asked of it meanwhile waits for that: begun with the second frame, the building
// made a frame of 55-85 ms in a software-GL browser, whichever program came first; begun a
// second later, 30-47 ms. Left to the passes that first need them, they all waited in the
// game's first frame (70 ms and more).
constexpr auto REMAINING_PROGRAMS_AFTER = std::chrono::milliseconds(1000);

struct MeshInstance {
    float model[16];
    float color[4];
    float params[4];
    float accent[4];
};
struct LabelInstance {
    float model[16];
    /// The part of the label's square drawn, in the square's own units (-0.5 to 0.5): left,
    /// bottom, right, top; and its texture coordinates (left, top, right, bottom).
    float rect[4];
    float uv[4];
    float color[4];
};
// The fourth float of center is the heading in radians. shape holds half width, half depth, a
// rounding size and the opacity.
struct ShadowInstance {
    float center[4];
    float shape[4];
};
// Whole vec4s, because SetInstancePointers steps 16 bytes per attribute; the last two floats of
// size are padding and stay zero.
struct ParticleGpu {
    float pos[4];
    float size[4];
    float uv[4];
    float color[4];
};
struct RibbonVertex {
    float pos[3];
    float color[4];
};

constexpr GLsizei MESH_STRIDE = sizeof(MeshInstance);

// A zero vao means this kind has not been built yet, which is what Mesh tests.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

/// A text atlas's texture: only as tall as the rows sent to it need, doubling as texts fill the
/// atlas, since a software renderer spends milliseconds on every megabyte of texture it makes.
/// Its texture coordinates are the atlas's, scaled by `UvScale` in the shaders.
struct AtlasTexture {
    /// The height it starts at.
    static constexpr int FIRST_ROWS = 128;
    GLuint id = 0;
    int rows = 0;
    /// What a texture coordinate of the atlas (size x size) is multiplied by to be this one's.
    float UvScale(int size) const { return rows > 0 ? float(size) / float(rows) : 1.0f; }
};

// A named texture that cameras draw into, with its own depth buffer. lastFrame is the frame of the
// latest Target call for it; Render deletes the target when that lies more than 120 frames back.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    std::uint64_t lastFrame = 0;
};

struct MeshItem {
    MeshKind kind;
    int surface;
    MeshInstance gpu;
    Vec3 position;
    float eyeDistance = 0;
};

// Points into the scene, so it is good for the current Render alone. entry is null until Render
// calls LabelEntry, and stays null when the text has no picture; DrawFaceLabels skips those.
struct LabelItem {
    const TextLabel* label;
    Mat4 model;
    Vec3 position;
    float size;
    const TextAtlas::Entry* entry = nullptr;
};

struct Receiver {
    Vec3 position;
    Quat rotation;
    Vec3 half;
    float top;
};

// Matrices are column-major, with the translation in elements 12 to 14, as GL reads them, so they
// are copied without transposing.
void CopyMat(float out[16], const Mat4& m) {
    std::memcpy(out, m.m, sizeof(float) * 16);
}
void CopyColor(float out[4], Color c) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

/// Pattern number of a Textured material and its parameter (lanes: the lane count).
int PatternId(const std::string& name, float& param) {
    param = 0;
    // Any name that begins with "lanes" gives pattern 6: "lanes" alone keeps the default of 5
    // lanes, "lanes:3" sets param to 3.
    if (name.rfind("lanes", 0) == 0) {
        param = 5;
        if (auto colon = name.find(':'); colon != std::string::npos)
            param = float(std::atoi(name.c_str() + colon + 1));
        return 6;
    }
    static const char* names[] = {"stripes", "dots", "checker", "waves", "grid"};
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return i + 1;
    if (name.empty()) return 0;
    // An unknown name still gets a pattern: its bytes are hashed into 1 to 5, so the same name
    // looks the same in every run.
    unsigned h = 2166136261u;
    for (char c : name) h = (h ^ unsigned(static_cast<unsigned char>(c))) * 16777619u;
    return int(h % 5u) + 1;
}

bool IsRound(MeshKind k) {
    return k == MeshKind::Sphere || k == MeshKind::Cylinder || k == MeshKind::Coin ||
           k == MeshKind::Gem;
}

// Points consecutive vec4 attributes at the buffer bound to GL_ARRAY_BUFFER and records that in
// the bound vertex array, so both must be bound first. offset is the byte position of the first
// instance to draw; GL 3.3 and ES 3.0 have no draw call with a base instance, so a batch in the
// middle of a buffer is reached by moving the pointers.
void SetInstancePointers(GLuint firstLocation, int vec4Count, GLsizei stride, std::size_t offset) {
    for (int i = 0; i < vec4Count; ++i)
        glVertexAttribPointer(firstLocation + GLuint(i), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + std::size_t(i) * 16));
}

// A divisor of 1 advances these attributes once per instance instead of once per vertex. The
// setting belongs to the bound vertex array; the pointers follow later, before the draws.
void EnableInstanced(GLuint firstLocation, int vec4Count) {
    for (int i = 0; i < vec4Count; ++i) {
        glEnableVertexAttribArray(firstLocation + GLuint(i));
        glVertexAttribDivisor(firstLocation + GLuint(i), 1);
    }
}

// Leaves the old handles in t, so the caller must overwrite them, as Target does, or drop the
// entry.
void DeleteTarget(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

/// Two triangles: a-b at one end (colour ca), d-c at the other (colour cb).
void AddRibbonQuad(std::vector<RibbonVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca,
                   Color cb) {
    // The triangles a-b-c and a-c-d share the diagonal a-c, so the four points must go around the
    // quad in order. Winding does not matter, as ribbons are drawn with culling off.
    const Vec3 p[6] = {a, b, c, a, c, d};
    const Color col[6] = {ca, ca, cb, ca, cb, cb};
    for (int i = 0; i < 6; ++i)
        out.push_back({{p[i].x, p[i].y, p[i].z}, {col[i].r, col[i].g, col[i].b, col[i].a}});
}

static_assert(int(DrawList::Count) <= Scene::LIST_COUNT, "the scene keeps too few lists");

/// Calls `fn` on each enabled component of class T on an active object, in creation order.
template <class T, class Fn>
void ForEachShown(const Scene& scene, Fn&& fn) {
    // The cast is unchecked: the list numbered T::SCENE_LIST must contain T objects alone, so two
    // component classes must not share a number.
    for (Behaviour* b : scene.Listed(T::SCENE_LIST))
        if (b->Enabled() && b->Object().ActiveInHierarchy()) fn(static_cast<T&>(*b));
}

void Upload(GLuint vbo, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Orphan, then fill: the driver need not wait for last frame's draws from this buffer.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    // vbo stays bound to GL_ARRAY_BUFFER afterwards, and DrawFaceLabels relies on that when it
    // sets its instance pointers.
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

}  // namespace

struct GlRenderer::Impl {
    explicit Impl(Window& w) : window(w) {}

    Window& window;
    bool gles = false;
    bool ready = false;
    bool showFps = false;
    bool wholeLabelQuads = false;
    std::array<GlProgram, SURFACE_COUNT> meshPrograms;
    GlProgram shadowProgram, labelProgram, particleProgram, ribbonProgram, backgroundProgram,
        uiProgram, presentProgram;
    /// The mesh programs whose world uniforms the camera being drawn has set.
    std::array<bool, SURFACE_COUNT> meshViewSet{};
    std::array<GpuMesh, MESH_KIND_COUNT> meshes{};
    GLuint quadVbo = 0, labelVao = 0, particleVao = 0, shadowVao = 0, emptyVao = 0;
    GLuint meshInstVbo = 0, transInstVbo = 0, labelInstVbo = 0, shadowInstVbo = 0,
           particleInstVbo = 0;
    GLuint ribbonVao = 0, ribbonVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    int uiIndexQuads = 0;
    GLuint spriteTex = 0;
    AtlasTexture labelTex, uiTex;
    bool spritesSent = false;
    RendererPictures pictures = window.TakePictures();
    SpriteAtlas& sprites = pictures.sprites;
    TextAtlas& labelAtlas = pictures.labels;
    MipChain& labelMips = pictures.labelMips;
    TextAtlas& uiAtlas = pictures.ui;
    std::unique_ptr<TextRasterizer> raster;
    bool textOverflow = false;
    std::set<std::string> overflowReported;

    int samples = 0;
    int frameW = 0, frameH = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    bool hasFrame = false;
    std::map<std::string, RenderTarget> targets;
    std::uint64_t frameNumber = 0;
    /// Whether the driver compiles on threads of its own and says when a program is done
    /// (GL_KHR_parallel_shader_compile); whether some programs are still to be built, and when
    /// the first frame was done.
    bool parallelCompile = false;
    bool programsLeft = true;
    std::chrono::steady_clock::time_point firstFrameAt;

    RenderStats stats;
    std::chrono::steady_clock::time_point lastPresent{};
    float fps = 0;

    // Gathered once per frame.
    std::vector<MeshItem> opaque, transparent;
    std::vector<LabelItem> labels;
    std::vector<ShadowInstance> shadows;
    std::vector<ParticleGpu> particles;
    // These pointers into the scene are refilled by Gather and must not be followed after Render
    // returns, as objects may be destroyed between frames.
    std::vector<const TrailRenderer*> trails;
    std::vector<const DashedLineRenderer*> lines;
    std::vector<Camera*> cameras;
    // A run of neighbours in the sorted opaque list that one instanced draw covers. first indexes
    // that list and also meshInstVbo, which Render fills in the same order.
    struct Batch {
        MeshKind kind;
        int surface;
        int first, count;
    };
    std::vector<Batch> opaqueBatches;
    // Scratch kept between frames so a frame reuses the last one's memory.
    std::vector<std::pair<const MeshRenderer*, Mat4>> casters;
    std::vector<Receiver> receivers;
    std::vector<ParticleInstance> sampled;
    std::vector<MeshInstance> instanceData;
    std::vector<LabelInstance> labelData;
    std::vector<const MeshItem*> sortedTransparent;
    std::vector<RibbonVertex> ribbon;
    std::vector<TrailRenderer::Point> trailPoints;

    bool Init();
    void Destroy();
    GpuMesh& Mesh(MeshKind kind);
    void EnsureFrameBuffers(int w, int h);
    RenderTarget& Target(const std::string& name, int w, int h);
    unsigned TargetTexture(const std::string& name);
    const TextAtlas::Entry* LabelEntry(const std::string& text);
    const TextAtlas::Entry* UiEntry(const UiTextKey& key);
    /// A texture of `px`'s size (only its first `rows` rows, when given) and, with `mips`, its
    /// smaller levels; their pixels are sent only when `send` (an atlas's rows are sent as texts
    /// fill it, and a software renderer spends milliseconds on every megabyte sent).
    void MakeTexture(GLuint& tex, const Pixmap& px, const MipChain* mips, bool send, int rows = 0);
    /// The sprites' pixels into their texture, once.
    void SendSprites() {
        if (spritesSent) return;
        MakeTexture(spriteTex, sprites.Pixels(), &pictures.spriteMips, true);
        spritesSent = true;
    }
    /// Sends the rows the atlas changed, and their share of its smaller levels when it has them;
    /// makes its texture first if there is none.
    void UploadAtlas(TextAtlas& atlas, AtlasTexture& tex, MipChain* mips);

    /// What the scene shows this frame, from the scene's lists of drawables, each in creation
    /// order; the cameras in the order they draw.
    void Gather(Scene& scene, double now);
    void GatherMesh(const MeshRenderer& mr);
    void GatherLabel(const TextLabel& tl);
    void GatherParticles(const ParticleEffect& pe, double now);
    void BatchSolidMeshes();
    void GatherContactShadows();

    /// What every pass of one camera needs to know about it.
    struct View {
        Mat4 viewProj;
        Vec3 position, right, up, forward;
        /// The clear colour, also the fog's.
        Color background;
        double now;
    };
    /// The passes in their order; each leaves the state the next expects.
    void DrawCamera(Camera& cam, double now);
    /// Binds the camera's target, clears it and sets the depth and culling the solid pass uses.
    View BeginCamera(Camera& cam, double now);
    void DrawSolidMeshes(const View& view);
    void DrawBackground(const View& view);
    void DrawContactShadows(const View& view);
    void DrawFaceLabels(const View& view);
    void DrawSeeThroughMeshes(const View& view);
    void DrawTrailsAndAimLines(const View& view);
    void AddTrailRibbons(const View& view);
    void AddAimLineDashes(const View& view);
    void DrawParticles(const View& view);

    void DrawUi(Scene& scene, int w, int h);
    void SetWorldUniforms(GlProgram& p, const View& view);
    /// Builds `p` if it is not yet; false when it cannot draw (its failure is in the log, and
    /// Ready answers false from then on).
    bool Usable(GlProgram& p) {
        if (p.Build()) return true;
        if (ready)
            Log::Error("The renderer's shaders did not build; the window shows a plain colour");
        ready = false;
        return false;
    }
    /// The mesh program of `surface` with this camera's world uniforms; nullptr when it cannot
    /// draw.
    GlProgram* MeshProgram(int surface, const View& view);
    /// Every program of the renderer, in a fixed order.
    template <class Call>
    void ForEachProgram(Call call) {
        for (GlProgram& p : meshPrograms) call(p);
        for (GlProgram* p : {&shadowProgram, &labelProgram, &particleProgram, &ribbonProgram,
                             &backgroundProgram, &uiProgram, &presentProgram})
            call(*p);
    }
    /// One frame's share of building the programs no pass has needed yet.
    void BuildRemainingPrograms();
    /// Copies the finished frame onto the window's back buffer.
    void DrawToWindow(int w, int h);
    void Draw(GLenum mode, GLsizei count, GLsizei instances = 0) {
        if (instances > 0)
            glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, nullptr, instances);
        stats.drawCalls++;
    }
};

bool GlRenderer::Impl::Init() {
    gles = window.IsGles();
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !parallelCompile; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        parallelCompile = name && (std::strcmp(name, "GL_KHR_parallel_shader_compile") == 0 ||
                                   std::strcmp(name, "GL_ARB_parallel_shader_compile") == 0);
    }
    using namespace shaders;
    // Built when a pass first draws with them: the first frame waits only for its own. The
    // frames after it build the rest (Render).
    for (int i = 0; i < SURFACE_COUNT; ++i)
        meshPrograms[std::size_t(i)].Define("mesh", MESH_VS, MESH_FS, gles,
                                            "#define SURFACE " + std::to_string(i) + "\n");
    shadowProgram.Define("shadow", SHADOW_VS, SHADOW_FS, gles);
    labelProgram.Define("label", LABEL_VS, LABEL_FS, gles);
    particleProgram.Define("particle", PARTICLE_VS, PARTICLE_FS, gles);
    ribbonProgram.Define("ribbon", RIBBON_VS, RIBBON_FS, gles);
    backgroundProgram.Define("background", BACKGROUND_VS, BACKGROUND_FS, gles);
    uiProgram.Define("ui", UI_VS, UI_FS, gles);
    presentProgram.Define("present", PRESENT_VS, PRESENT_FS, gles);
    ready = true;

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    GLuint instVbos[5];
    glGenBuffers(5, instVbos);
    meshInstVbo = instVbos[0], transInstVbo = instVbos[1], labelInstVbo = instVbos[2];
    shadowInstVbo = instVbos[3], particleInstVbo = instVbos[4];

    auto quadVao = [&](GLuint& vao, int instanceVec4s) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        EnableInstanced(3, instanceVec4s);
    };
    quadVao(labelVao, 7);
    quadVao(particleVao, 4);
    quadVao(shadowVao, 2);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonVbo);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<const void*>(12));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    const int sizes[7] = {2, 2, 4, 2, 4, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += std::size_t(sizes[i]) * 4;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBindVertexArray(0);

    // The UI's painter is handed its textures' names before it paints; the sprites' pixels go
    // with the first frame that shows a sprite (SendSprites), and the labels' texture is made
    // by the first frame that shows a label (UploadAtlas).
    glGenTextures(1, &spriteTex);
    uiTex.rows = AtlasTexture::FIRST_ROWS;
    MakeTexture(uiTex.id, uiAtlas.Pixels(), nullptr, false, uiTex.rows);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int wanted = window.Options().msaaSamples < 0 ? (window.IsSoftwareRenderer() ? 0 : 4)
                                                        : window.Options().msaaSamples;
    samples = std::min(wanted, int(maxSamples));
    if (samples < 2) samples = 0;

    raster = TextRasterizer::Create(EngineContext::Current() ? EngineContext::Current()->AssetsDir()
                                                             : std::string());
    lastPresent = std::chrono::steady_clock::now();
    return ready;
}

void GlRenderer::Impl::Destroy() {
    for (GpuMesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    GLuint vaos[] = {labelVao, particleVao, shadowVao, emptyVao, ribbonVao, uiVao};
    glDeleteVertexArrays(6, vaos);
    GLuint bufs[] = {quadVbo,         meshInstVbo, transInstVbo, labelInstVbo, shadowInstVbo,
                     particleInstVbo, ribbonVbo,   uiVbo,        uiIbo};
    glDeleteBuffers(9, bufs);
    GLuint texs[] = {spriteTex, labelTex.id, uiTex.id};
    glDeleteTextures(3, texs);
    EnsureFrameBuffers(0, 0);
    for (auto& [name, t] : targets) DeleteTarget(t);
    targets.clear();
}

// Builds a kind's GL mesh at its first use. A build leaves vertex array 0 and the mesh's own
// vertex buffer bound, so callers bind m.vao and their instance buffer after this call, not
// before.
GpuMesh& GlRenderer::Impl::Mesh(MeshKind kind) {
    GpuMesh& m = meshes[std::size_t(kind)];
    if (m.vao) return m;
    // Made on first use: most scenes show only a few kinds.
    const MeshData data = MeshFactory::Make(kind);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(24));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(),
                 GL_STATIC_DRAW);
    EnableInstanced(3, 7);
    // Unbound so that a later index buffer binding cannot replace this mesh's own.
    glBindVertexArray(0);
    m.count = GLsizei(data.indices.size());
    return m;
}

// Returns at once when the buffers already fit; otherwise frees them all, and with them the last
// picture, then makes new ones. The depth buffer goes with the buffer the scene is drawn into:
// frameDepth without multisampling, msDepth with it.
void GlRenderer::Impl::EnsureFrameBuffers(int w, int h) {
    if (w == frameW && h == frameH && (frameFbo || w == 0)) return;
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteTextures(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    msFbo = msColor = msDepth = frameFbo = frameColor = frameDepth = 0;
    frameW = w, frameH = h;
    hasFrame = false;
    if (w <= 0 || h <= 0) return;

    glGenTextures(1, &frameColor);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    if (samples == 0) {
        glGenRenderbuffers(1, &frameDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    } else {
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Info("Multisampling is not available here; drawing without it");
            samples = 0;
            // A size no caller asks for, so the nested call does not return early: it frees the
            // buffers made above and starts again with samples at 0. It cannot nest further, as
            // this branch needs samples.
            frameW = frameH = -1;
            EnsureFrameBuffers(w, h);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Finds or makes the texture that cameras draw into under this name. A change of size replaces the
// texture and may change its GL number, so the UI asks TargetTexture for it again in each frame.
// The reference survives the adding of other targets, as std::map does not move its elements.
RenderTarget& GlRenderer::Impl::Target(const std::string& name, int w, int h) {
    RenderTarget& t = targets[name];
    w = std::clamp(w, 1, 4096), h = std::clamp(h, 1, 4096);
    // Set before the early return, so that reuse counts as use and keeps Render from deleting the
    // target.
    t.lastFrame = frameNumber;
    if (t.fbo && t.w == w && t.h == h) return t;
    if (t.fbo) DeleteTarget(t);
    t.w = w, t.h = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return t;
}

// Gives 0 for a name no camera has drawn to, or whose target has since been deleted.
unsigned GlRenderer::Impl::TargetTexture(const std::string& name) {
    auto it = targets.find(name);
    return it == targets.end() ? 0u : it->second.color;
}

// Finds the picture of a label's text, or paints and inserts it. Null means there is none: no
// rasterizer, an empty text, or no room in the atlas.
const TextAtlas::Entry* GlRenderer::Impl::LabelEntry(const std::string& text) {
    if (!raster || text.empty()) return nullptr;
    const std::string key = "label|" + text;
    if (const TextAtlas::Entry* e = labelAtlas.Find(key)) return e;
    // The pass will be repeated after a clear, so painting more texts now would be wasted work.
    if (textOverflow) return nullptr;
    const TextAtlas::Entry* e = labelAtlas.Insert(key, raster->Label(text, LABEL_CELL));
    if (!e) textOverflow = true;
    return e;
}

// The UI's counterpart of LabelEntry. It is handed to UiPainter as a callback, so textOverflow can
// be set in the middle of DrawUi.
const TextAtlas::Entry* GlRenderer::Impl::UiEntry(const UiTextKey& key) {
    if (!raster) return nullptr;
    const std::string k = key.Key();
    if (const TextAtlas::Entry* e = uiAtlas.Find(k)) return e;
    if (textOverflow) return nullptr;
    Pixmap px = raster->Line(key.text, key.pixelSize, key.bold, key.shadow, key.align, key.maxWidth,
                             key.maxHeight);
    if (px.Empty()) return nullptr;
    const TextAtlas::Entry* e = uiAtlas.Insert(k, px);
    if (!e) {
        // Too large even for an empty atlas, with 4 pixels of margin: 2045 + 4 is already over
        // 2048. Clearing would not help, so textOverflow stays unset and the frame goes on without
        // this text.
        if (px.width + 4 > UI_ATLAS || px.height + 4 > UI_ATLAS) {
            if (overflowReported.insert(k).second)
                Log::Info("A text is too large to draw: " + key.text.substr(0, 40));
            return nullptr;
        }
        textOverflow = true;
    }
    return e;
}

void GlRenderer::Impl::MakeTexture(GLuint& tex, const Pixmap& px, const MipChain* mips, bool send,
                                   int rows) {
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    rows = rows > 0 ? rows : px.height;
    auto level = [send, rows](int l, const Pixmap& p) {
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, p.width, std::max(1, rows >> l), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, send ? p.rgba.data() : nullptr);
    };
    level(0, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? mips->Levels() : 0);
    if (mips)
        for (int l = 1; l <= mips->Levels(); ++l) level(l, mips->Level(l));
}

void GlRenderer::Impl::UploadAtlas(TextAtlas& atlas, AtlasTexture& tex, MipChain* mips) {
    int y0 = 0, y1 = 0;
    if (!atlas.TakeRowsToSend(mips ? mips->Levels() : 0, y0, y1)) return;
    if (y1 > tex.rows) {
        // Made anew, taller: it holds none of the rows sent before, which go again.
        int rows = std::max(tex.rows, AtlasTexture::FIRST_ROWS);
        while (rows < y1) rows *= 2;
        tex.rows = std::min(rows, atlas.Size());
        MakeTexture(tex.id, atlas.Pixels(), mips, false, tex.rows);
        y0 = 0;
    }
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    auto rows = [&tex](int level, const Pixmap& p, int from, int to) {
        to = std::min(to, std::max(1, tex.rows >> level));
        if (to > from)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, from, p.width, to - from, GL_RGBA,
                            GL_UNSIGNED_BYTE, p.At(0, from));
    };
    rows(0, atlas.Pixels(), y0, y1);
    if (!mips) return;
    mips->Update(atlas.Pixels(), y0, y1);
    for (int l = 1; l <= mips->Levels(); ++l) {
        int ly0 = 0, ly1 = 0;
        mips->RowsAt(l, y0, y1, ly0, ly1);
        rows(l, mips->Level(l), ly0, ly1);
    }
}

void GlRenderer::Impl::Gather(Scene& scene, double now) {
    opaque.clear(), transparent.clear(), labels.clear(), shadows.clear(), particles.clear();
    trails.clear(), lines.clear(), cameras.clear(), opaqueBatches.clear();
    casters.clear(), receivers.clear();

    ForEachShown<MeshRenderer>(scene, [&](const MeshRenderer& mr) { GatherMesh(mr); });
    ForEachShown<TextLabel>(scene, [&](const TextLabel& tl) { GatherLabel(tl); });
    ForEachShown<ParticleEffect>(scene,
                                 [&](const ParticleEffect& pe) { GatherParticles(pe, now); });
    ForEachShown<TrailRenderer>(scene, [&](const TrailRenderer& tr) { trails.push_back(&tr); });
    ForEachShown<DashedLineRenderer>(scene,
                                     [&](const DashedLineRenderer& dl) { lines.push_back(&dl); });
    ForEachShown<Camera>(scene, [&](Camera& cam) { cameras.push_back(&cam); });

    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Render-texture cameras first, so the screen's UI can show what they drew.
        if (a->targetTexture.empty() != b->targetTexture.empty()) return !a->targetTexture.empty();
        return a->depth < b->depth;
    });
    BatchSolidMeshes();
    GatherContactShadows();
}

// Turns one mesh into instance data and files it: opaque or transparent by its alpha, and also as
// a receiver or a caster of contact shadows where it qualifies. A cube can be both, so stacked
// cubes shade one another.
void GlRenderer::Impl::GatherMesh(const MeshRenderer& mr) {
    const Transform& t = mr.GetTransform();
    const Mat4 model = t.LocalToWorld();
    float param = 0;
    const int pattern = mr.material.surface == Material::Surface::Textured
                            ? PatternId(mr.material.pattern, param)
                            : 0;
    // The clamp keeps an unexpected surface value inside meshPrograms; the lanes pattern goes to
    // its own variant.
    const int surface = pattern == 6 ? LANES_VARIANT : std::clamp(int(mr.material.surface), 0, 4);
    MeshItem item{mr.mesh, surface, {}, t.Position()};
    CopyMat(item.gpu.model, model);
    CopyColor(item.gpu.color, mr.material.color);
    item.gpu.params[0] = float(int(mr.material.surface));
    item.gpu.params[1] = std::clamp(mr.material.glossiness, 0.0f, 1.0f);
    item.gpu.params[2] = float(pattern);
    item.gpu.params[3] = param;
    CopyColor(item.gpu.accent, mr.material.accent);
    (mr.material.color.a < 0.999f ? transparent : opaque).push_back(item);
    const bool flat = mr.mesh == MeshKind::Plane || mr.mesh == MeshKind::Cube;
    const Quat rot = t.Rotation();
    // An up axis with y above 0.95 leans by less than about 18 degrees, level enough to treat the
    // top as one height.
    if (flat && mr.receiveShadows && (rot * Vec3::Up()).y > 0.95f) {
        const Vec3 s = t.LossyScale();
        // A cube's top is half its height above its centre, a plane is its own top: a cube at y =
        // 2 with scale 1 has its top at 2.5.
        const float top = t.Position().y + (mr.mesh == MeshKind::Cube ? 0.5f * s.y : 0.0f);
        receivers.push_back({t.Position(), rot, s * 0.5f, top});
    }
    if (mr.castShadows && mr.mesh != MeshKind::Plane && mr.material.color.a > 0.3f)
        casters.emplace_back(&mr, model);
}

void GlRenderer::Impl::GatherLabel(const TextLabel& tl) {
    if (tl.text.empty() || tl.color.a <= 0) return;
    const Transform& t = tl.GetTransform();
    const Vec3 s = t.LossyScale();
    // One size for both axes, from the larger scale, so an unevenly scaled object does not stretch
    // its text.
    const float size = tl.size * std::max(s.x, s.y);
    labels.push_back(
        {&tl, Mat4::TRS(t.Position(), t.Rotation(), {size, size, size}), t.Position(), size});
}

// No particle is stored between frames: the sampler is given the burst and its age anew each time.
void GlRenderer::Impl::GatherParticles(const ParticleEffect& pe, double now) {
    if (!pe.IsPlaying(now)) return;
    float age = float(now - pe.startedAt);
    // A loop starts over from age 0: with a duration of 2, an age of 5 becomes 1. Zero durations
    // are kept out, as fmod by 0 gives NaN.
    if (pe.loop && pe.duration > 0) age = std::fmod(age, pe.duration);
    // The seed mixes the object's serial with the start time in milliseconds, so it holds through
    // a whole burst, loops included, and differs between objects started together.
    ParticleSimulator::Burst burst{pe.kind,
                                   pe.color,
                                   pe.count,
                                   pe.duration,
                                   pe.size,
                                   std::uint32_t(pe.Object().Serial() * 2654435761u) ^
                                       std::uint32_t(std::llround(pe.startedAt * 1000.0))};
    sampled.clear();
    ParticleSimulator::Sample(burst, age, pe.GetTransform().Position(), sampled);
    for (const ParticleInstance& p : sampled) {
        ParticleGpu g{};
        g.pos[0] = p.position.x, g.pos[1] = p.position.y, g.pos[2] = p.position.z;
        g.pos[3] = p.rotation * DEG2RAD;
        g.size[0] = p.size.x, g.size[1] = p.size.y;
        UvRect uv = sprites.Find(p.sprite).value_or(UvRect{});
        g.uv[0] = uv.u0, g.uv[1] = uv.v0, g.uv[2] = uv.u1, g.uv[3] = uv.v1;
        CopyColor(g.color, p.color);
        particles.push_back(g);
    }
}

void GlRenderer::Impl::BatchSolidMeshes() {
    // By surface and mesh; floors last, so the cubes in front of them hide their pixels from the
    // floor's shading.
    auto rank = [](const MeshItem& m) {
        return (m.kind == MeshKind::Plane ? 1000 : 0) + m.surface * 100 + int(m.kind);
    };
    // Within a batch near to far from the camera that draws last, on the screen: a cube hidden
    // behind one already drawn fails the depth test before any of its pixels is shaded.
    const Vec3 eye = cameras.empty() ? Vec3{} : cameras.back()->GetTransform().Position();
    for (MeshItem& m : opaque) m.eyeDistance = Distance(m.position, eye);
    std::stable_sort(opaque.begin(), opaque.end(), [&](const MeshItem& a, const MeshItem& b) {
        const int ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a.eyeDistance < b.eyeDistance;
    });
    for (int i = 0; i < int(opaque.size()); ++i) {
        const MeshItem& m = opaque[std::size_t(i)];
        if (opaqueBatches.empty() || opaqueBatches.back().kind != m.kind ||
            opaqueBatches.back().surface != m.surface)
            opaqueBatches.push_back({m.kind, m.surface, i, 0});
        opaqueBatches.back().count++;
    }
}

void GlRenderer::Impl::GatherContactShadows() {
    // Each caster darkens the highest receiver under it, fading as it rises.
    for (const auto& [mr, model] : casters) {
        const Transform& t = mr->Object().GetTransform();
        const Vec3 p = t.Position(), s = t.LossyScale();
        const float bottom = p.y - 0.5f * s.y;
        const Receiver* best = nullptr;
        for (const Receiver& r : receivers) {
            // Skips tops more than 0.05 above the caster's bottom, which allows for slight sinking
            // in, and tops lower than the best so far. For a unit cube resting on a floor at 0 the
            // bottom is 0: the floor passes, the cube's own top at 1 does not.
            if (r.top > bottom + 0.05f || (best && r.top < best->top)) continue;
            // Moved into the receiver's own axes, where its footprint is a plain rectangle even
            // when it is turned. The caster's centre decides whether it is over the receiver.
            Vec3 q = r.rotation.Conjugate() * (p - r.position);
            if (std::fabs(q.x) > r.half.x || std::fabs(q.z) > r.half.z) continue;
            best = &r;
        }
        if (!best) continue;
        // At h = 1.25 the opacity is 0.42 * 0.5 = 0.21 and the shadow is 1.04 + 0.3125, about 1.35
        // times the caster's size. From about h = 2.44 the opacity is below 0.01 and the shadow is
        // dropped.
        const float h = std::max(0.0f, bottom - best->top);
        const float alpha = 0.42f * std::clamp(1.0f - h / 2.5f, 0.0f, 1.0f);
        if (alpha <= 0.01f) continue;
        // Gives the heading alone: facing +Z is an angle of 0, facing +X a quarter turn.
        const Vec3 f = t.Rotation() * Vec3::Forward();
        const float grow = 1.04f + 0.25f * h;
        ShadowInstance si{};
        si.center[0] = p.x, si.center[1] = best->top + 0.012f, si.center[2] = p.z;
        si.center[3] = std::atan2(f.x, f.z);
        si.shape[0] = 0.5f * s.x * grow, si.shape[1] = 0.5f * s.z * grow;
        si.shape[2] = IsRound(mr->mesh) ? std::min(si.shape[0], si.shape[1])
                                        : 0.3f * std::min(si.shape[0], si.shape[1]);
        si.shape[3] = alpha;
        shadows.push_back(si);
    }
}

// Leaves p as the current program, so a pass sets its own uniforms after this call. A name the
// program lacks has location -1, which GL ignores, so one function serves all world programs.
void GlRenderer::Impl::SetWorldUniforms(GlProgram& p, const View& view) {
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glUniform3f(p.Uniform("uCameraPos"), view.position.x, view.position.y, view.position.z);
    glUniform3f(p.Uniform("uLightDir"), LIGHT_DIR.x, LIGHT_DIR.y, LIGHT_DIR.z);
    glUniform3fv(p.Uniform("uLightColor"), 1, LIGHT_COLOR);
    glUniform3fv(p.Uniform("uSkyAmbient"), 1, SKY_AMBIENT);
    glUniform3fv(p.Uniform("uGroundAmbient"), 1, GROUND_AMBIENT);
    glUniform3f(p.Uniform("uFogColor"), view.background.r, view.background.g, view.background.b);
    glUniform2fv(p.Uniform("uFogRange"), 1, FOG_RANGE);
}

GlProgram* GlRenderer::Impl::MeshProgram(int surface, const View& view) {
    GlProgram& p = meshPrograms[std::size_t(surface)];
    if (!Usable(p)) return nullptr;
    if (!meshViewSet[std::size_t(surface)]) {
        SetWorldUniforms(p, view);
        meshViewSet[std::size_t(surface)] = true;
    }
    p.Use();
    return &p;
}

void GlRenderer::Impl::BuildRemainingPrograms() {
    // Started together, then built one a frame: asking whether a program linked waits for the
    // driver, and in a browser for everything its GPU process was asked before. A driver with
    // parallel compiling says which are done, and each is built once it is.
    bool builtOne = false;
    programsLeft = false;
    ForEachProgram([&](GlProgram& p) {
        p.Prepare();
        if (p.Building() && (parallelCompile ? p.DriverDone() : !builtOne)) {
            p.Build();
            builtOne = true;
        }
        programsLeft = programsLeft || p.Building();
    });
}

void GlRenderer::Impl::DrawToWindow(int w, int h) {
    // A draw of our own rather than a blit: the software rasteriser builds its blit's shaders
    // afresh in every process, which costs a start tens of milliseconds, where a program of ours
    // comes from its shader cache. Texel for texel, so the window shows the frame unchanged.
    if (!Usable(presentProgram)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    presentProgram.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glUniform1i(presentProgram.Uniform("uFrame"), 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The passes share one depth buffer, filled by the solid meshes and tested by the rest, and hand
// GL state on to each other: a pass that changes blending or culling puts it back.
void GlRenderer::Impl::DrawCamera(Camera& cam, double now) {
    const View view = BeginCamera(cam, now);
    DrawSolidMeshes(view);
    // Nothing after the solid meshes writes depth: what follows lies on them or shows through.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawBackground(view);

    glEnable(GL_BLEND);
    // This blending expects colours already multiplied by their alpha. DrawSeeThroughMeshes
    // switches to another function and restores this one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows and labels sit on the very surfaces they mark; pulled a little towards the camera,
    // they pass the depth test those surfaces left.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    DrawContactShadows(view);
    DrawFaceLabels(view);
    glDisable(GL_POLYGON_OFFSET_FILL);

    DrawSeeThroughMeshes(view);
    DrawTrailsAndAimLines(view);
    DrawParticles(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

GlRenderer::Impl::View GlRenderer::Impl::BeginCamera(Camera& cam, double now) {
    const bool toTexture = !cam.targetTexture.empty();
    int w = frameW, h = frameH;
    if (toTexture) {
        RenderTarget& t = Target(cam.targetTexture, cam.targetWidth, cam.targetHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        w = t.w, h = t.h;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, samples ? msFbo : frameFbo);
    }
    glViewport(0, 0, w, h);
    stats.cameras++;
    meshViewSet.fill(false);

    const Color bg = cam.backgroundColor;
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Transform& ct = cam.GetTransform();
    const View view{cam.ProjectionMatrix() * cam.ViewMatrix(),
                    ct.Position(),
                    ct.Right(),
                    ct.Up(),
                    ct.Forward(),
                    bg,
                    now};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    return view;
}

void GlRenderer::Impl::DrawSolidMeshes(const View& view) {
    // One instanced draw per kind and surface.
    for (const Batch& batch : opaqueBatches) {
        if (!MeshProgram(batch.surface, view)) continue;
        GpuMesh& m = Mesh(batch.kind);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, meshInstVbo);
        SetInstancePointers(3, 7, MESH_STRIDE, std::size_t(batch.first) * MESH_STRIDE);
        Draw(GL_TRIANGLES, m.count, batch.count);
    }
}

void GlRenderer::Impl::DrawBackground(const View& view) {
    // Behind everything solid, at the far plane: drawn after the meshes, the depth test leaves it
    // only the pixels they did not cover.
    if (!Usable(backgroundProgram)) return;
    const Color bg = view.background;
    backgroundProgram.Use();
    glUniform3f(backgroundProgram.Uniform("uTop"), bg.r + (1 - bg.r) * 0.22f,
                bg.g + (1 - bg.g) * 0.22f, bg.b + (1 - bg.b) * 0.22f);
    glUniform3f(backgroundProgram.Uniform("uBottom"), bg.r * 0.8f, bg.g * 0.8f, bg.b * 0.82f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
}

void GlRenderer::Impl::DrawContactShadows(const View& view) {
    if (shadows.empty() || !Usable(shadowProgram)) return;
    SetWorldUniforms(shadowProgram, view);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstVbo);
    SetInstancePointers(3, 2, sizeof(ShadowInstance), 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadows.size()));
    stats.drawCalls++;
}

void GlRenderer::Impl::DrawFaceLabels(const View& view) {
    // All from one atlas in one draw; labels that face the camera turn to it here.
    labelData.clear();
    for (const LabelItem& l : labels) {
        if (!l.entry) continue;
        LabelInstance li{};
        Mat4 model = l.model;
        if (l.label->faceCamera) {
            Vec3 r = view.right * l.size, u = view.up * l.size, n = view.forward * l.size;
            model = Mat4::Identity();
            model.m[0] = r.x, model.m[1] = r.y, model.m[2] = r.z;
            model.m[4] = u.x, model.m[5] = u.y, model.m[6] = u.z;
            model.m[8] = n.x, model.m[9] = n.y, model.m[10] = n.z;
            model.m[12] = l.position.x, model.m[13] = l.position.y, model.m[14] = l.position.z;
        }
        const TextAtlas::Entry& e = *l.entry;
        if (e.right == 0) continue;
        CopyMat(li.model, model);
        // Only the part that can colour a pixel: its square's rows and columns, as fractions.
        const int reach = wholeLabelQuads ? std::max(e.w, e.h) : LABEL_FILTER_REACH;
        const float x0 = float(std::max(0, e.left - reach)) / float(e.w);
        const float x1 = float(std::min(e.w, e.right + reach)) / float(e.w);
        const float y0 = float(std::max(0, e.top - reach)) / float(e.h);
        const float y1 = float(std::min(e.h, e.bottom + reach)) / float(e.h);
        li.rect[0] = x0 - 0.5f, li.rect[1] = 0.5f - y1, li.rect[2] = x1 - 0.5f;
        li.rect[3] = 0.5f - y0;
        const float du = e.uv.u1 - e.uv.u0, dv = e.uv.v1 - e.uv.v0;
        li.uv[0] = e.uv.u0 + du * x0, li.uv[1] = e.uv.v0 + dv * y0;
        li.uv[2] = e.uv.u0 + du * x1, li.uv[3] = e.uv.v0 + dv * y1;
        CopyColor(li.color, l.label->color);
        labelData.push_back(li);
    }
    if (labelData.empty() || !Usable(labelProgram)) return;
    SetWorldUniforms(labelProgram, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, labelTex.id);
    glUniform1i(labelProgram.Uniform("uAtlas"), 0);
    glUniform2f(labelProgram.Uniform("uUvScale"), 1, labelTex.UvScale(labelAtlas.Size()));
    Upload(labelInstVbo, labelData.data(), labelData.size() * sizeof(LabelInstance));
    glBindVertexArray(labelVao);
    SetInstancePointers(3, 7, sizeof(LabelInstance), 0);
    // Labels on the far side of a cube face away and are culled before any pixel is shaded.
    glEnable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(labelData.size()));
    glDisable(GL_CULL_FACE);
    stats.drawCalls++;
}

void GlRenderer::Impl::DrawSeeThroughMeshes(const View& view) {
    // Far to near, one draw each: each must blend over what lies behind it.
    if (transparent.empty()) return;
    std::vector<const MeshItem*>& order = sortedTransparent;
    order.clear();
    for (const MeshItem& m : transparent) order.push_back(&m);
    const Vec3 camPos = view.position;
    std::sort(order.begin(), order.end(), [&](const MeshItem* a, const MeshItem* b) {
        return Distance(a->position, camPos) > Distance(b->position, camPos);
    });
    instanceData.clear();
    for (const MeshItem* m : order) instanceData.push_back(m->gpu);
    Upload(transInstVbo, instanceData.data(), instanceData.size() * sizeof(MeshInstance));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!MeshProgram(order[i]->surface, view)) continue;
        GpuMesh& m = Mesh(order[i]->kind);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, transInstVbo);
        SetInstancePointers(3, 7, MESH_STRIDE, i * MESH_STRIDE);
        Draw(GL_TRIANGLES, m.count, 1);
    }
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::Impl::DrawTrailsAndAimLines(const View& view) {
    // Both are ribbons built for this camera, and go out together in one draw.
    ribbon.clear();
    AddTrailRibbons(view);
    AddAimLineDashes(view);
    if (ribbon.empty() || !Usable(ribbonProgram)) return;
    SetWorldUniforms(ribbonProgram, view);
    Upload(ribbonVbo, ribbon.data(), ribbon.size() * sizeof(RibbonVertex));
    glBindVertexArray(ribbonVao);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(ribbon.size()));
    stats.drawCalls++;
}

// Builds a chain of quads along each trail, oldest point first, turned towards this camera. Width
// and opacity both fall with a point's age.
void GlRenderer::Impl::AddTrailRibbons(const View& view) {
    const Vec3 camPos = view.position;
    const double now = view.now;
    for (const TrailRenderer* tr : trails) {
        std::vector<TrailRenderer::Point>& pts = trailPoints;
        pts.assign(tr->Points().begin(), tr->Points().end());
        const Vec3 head = tr->GetTransform().Position();
        // Ends the ribbon at the object itself, with age 0. Points are recorded after steps of
        // 0.05 or more, so without this the ribbon could stop short of its object. A last point
        // within 0.001 serves as the head.
        if (pts.empty() || Distance(pts.back().position, head) > 1e-3f) pts.push_back({head, now});
        // A single point makes no segment, and the fade below divides by time.
        if (pts.size() < 2 || tr->time <= 0) continue;
        Color col = tr->color;
        if (tr->matchMeshColor)
            if (const MeshRenderer* mr = tr->Object().GetBehaviourInParent<MeshRenderer>())
                col = mr->material.color;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            // Offset from the centre line to the edge at point k, at right angles to the motion
            // and to the view ray. The motion is taken from the point before to the point after,
            // so two quads that meet at a point compute the same edge and leave no gap.
            auto side = [&](std::size_t k, float& fade) {
                const Vec3 next = pts[std::min(k + 1, pts.size() - 1)].position;
                const Vec3 dir = (next - pts[k > 0 ? k - 1 : 0].position).Normalized();
                const Vec3 toPoint = (pts[k].position - camPos).Normalized();
                // With time = 0.3, a point 0.15 old has fade 0.5: at width 1 its half width is
                // 0.25, and its opacity factor is 0.75 * 0.5 * 0.5, about 0.19.
                fade = std::clamp(1.0f - float(now - pts[k].time) / tr->time, 0.0f, 1.0f);
                return Cross(dir, toPoint).Normalized() * (0.5f * tr->width * fade);
            };
            float fa = 0, fb = 0;
            const Vec3 sa = side(i, fa), sb = side(i + 1, fb);
            Color ca = col, cb = col;
            ca.a *= 0.75f * fa * fa;
            cb.a *= 0.75f * fb * fb;
            // Each point sits half a width further along its view ray: the same place on screen,
            // but behind the object it trails, which stays in front of its own ribbon.
            auto back = [&](Vec3 p) { return p + (p - camPos).Normalized() * (0.5f * tr->width); };
            const Vec3 a = back(pts[i].position), b = back(pts[i + 1].position);
            AddRibbonQuad(ribbon, a - sa, a + sa, b + sb, b - sb, ca, cb);
        }
    }
}

// Lays dashes flat along the object's forward axis, spread along its right axis and not turned to
// the camera. Scrolling shifts the pattern, and dashes are clipped to the span from 0 to length.
void GlRenderer::Impl::AddAimLineDashes(const View& view) {
    for (const DashedLineRenderer* dl : lines) {
        const Transform& t = dl->GetTransform();
        const Vec3 f = t.Forward(), r = t.Right() * (0.5f * dl->width);
        // Raised a little along the object's up axis, so a line lying on a floor does not share
        // its depth.
        const Vec3 origin = t.Position() + t.Up() * 0.015f;
        // At least 0.05, so the loop below advances even when dash and gap are both 0.
        const float period = std::max(0.05f, dl->dashLength + dl->gapLength);
        const float shift = std::fmod(float(view.now) * dl->scrollSpeed, period);
        // Starts a period early, so a dash partly behind the origin is drawn clipped. With dash
        // 0.3, gap 0.2 and shift 0.4 the first a is -0.1, and that dash covers 0 to 0.2.
        for (float a = shift - period; a < dl->length; a += period) {
            const float s0 = std::max(0.0f, a), s1 = std::min(dl->length, a + dl->dashLength);
            if (s1 <= s0) continue;
            // The division by length is sound here: s1 > s0 >= 0 and s1 <= length, so length is
            // above 0.
            auto fade = [&](float s) {
                Color c = dl->color;
                if (dl->fadeOut)
                    c.a *= std::pow(std::clamp(1.0f - s / dl->length, 0.0f, 1.0f), 1.3f);
                return c;
            };
            const Vec3 p0 = origin + f * s0, p1 = origin + f * s1;
            AddRibbonQuad(ribbon, p0 - r, p0 + r, p1 + r, p1 - r, fade(s0), fade(s1));
        }
    }
}

void GlRenderer::Impl::DrawParticles(const View& view) {
    if (particles.empty() || !Usable(particleProgram)) return;
    SetWorldUniforms(particleProgram, view);
    glUniform3f(particleProgram.Uniform("uCamRight"), view.right.x, view.right.y, view.right.z);
    glUniform3f(particleProgram.Uniform("uCamUp"), view.up.x, view.up.y, view.up.z);
    SendSprites();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTex);
    glUniform1i(particleProgram.Uniform("uSprites"), 0);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstVbo);
    SetInstancePointers(3, 4, sizeof(ParticleGpu), 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particles.size()));
    stats.drawCalls++;
}

void GlRenderer::Impl::DrawUi(Scene& scene, int w, int h) {
    std::vector<UiElement> elements = UiLayout::Collect(scene, w, h);
    UiPainter painter(
        sprites, spriteTex, [this](const UiTextKey& k) { return UiEntry(k); }, uiTex.id,
        [this](const std::string& name) { return TargetTexture(name); }, w, h);
    painter.Paint(elements);
    if (showFps) painter.PaintFps(fps);
    if (textOverflow) return;
    UploadAtlas(uiAtlas, uiTex, nullptr);
    stats.uiQuads = painter.QuadCount();
    if (painter.QuadCount() == 0 || !Usable(uiProgram)) return;
    for (const UiBatch& b : painter.Batches())
        if (b.texture == spriteTex) SendSprites();

    if (uiIndexQuads < painter.QuadCount()) {
        uiIndexQuads = std::max(painter.QuadCount(), uiIndexQuads * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(std::size_t(uiIndexQuads) * 6);
        for (std::uint32_t q = 0; q < std::uint32_t(uiIndexQuads); ++q)
            idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples ? msFbo : frameFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.Use();
    glUniform2f(uiProgram.Uniform("uScreen"), float(w), float(h));
    glUniform1i(uiProgram.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    Upload(uiVbo, painter.Vertices().data(), painter.Vertices().size() * sizeof(UiVertex));
    for (const UiBatch& b : painter.Batches()) {
        // A run of shapes samples nothing it keeps; the UI atlas is always made.
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : uiTex.id);
        glUniform2f(uiProgram.Uniform("uUvScale"), 1,
                    b.texture == uiTex.id ? uiTex.UvScale(uiAtlas.Size()) : 1.0f);
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(b.firstQuad) * 6 * 4));
        stats.drawCalls++;
    }
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
    window.renderer_ = this;
    impl_->showFps = window.Options().showFps;
    impl_->Init();
}

// The GL objects go while the context still exists. The window's pointer is cleared because its
// destructor asserts that no renderer is left.
GlRenderer::~GlRenderer() {
    impl_->Destroy();
    if (impl_->window.renderer_ == this) impl_->window.renderer_ = nullptr;
}

bool GlRenderer::Ready() const {
    return impl_->ready;
}
const RenderStats& GlRenderer::Stats() const {
    return impl_->stats;
}
void GlRenderer::SetShowFps(bool show) {
    impl_->showFps = show;
}
void GlRenderer::SetWholeLabelQuads(bool whole) {
    impl_->wholeLabelQuads = whole;
}

void GlRenderer::Render(Scene& scene) {
    Impl& r = *impl_;
    r.frameNumber++;
    // The first frame has built what it drew with; the rest are built on the splash, before a
    // pass first needs one in play.
    if (r.frameNumber > 1 && r.programsLeft &&
        std::chrono::steady_clock::now() - r.firstFrameAt >= REMAINING_PROGRAMS_AFTER)
        r.BuildRemainingPrograms();
    r.stats = {};
    EngineContext& engine = scene.GetEngine();
    const int w = std::max(1, r.window.DrawableWidth()), h = std::max(1, r.window.DrawableHeight());
    engine.SetScreenSize(w, h);
    r.EnsureFrameBuffers(w, h);

    if (r.ready) {
        const double now = engine.GetTime().time;
        r.Gather(scene, now);
        // Texts first: if the atlases fill up mid-frame, clear them and fetch this frame's again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            r.textOverflow = false;
            for (LabelItem& l : r.labels) l.entry = r.LabelEntry(l.label->text);
            if (!r.textOverflow) break;
            r.labelAtlas.Clear();
        }
        r.UploadAtlas(r.labelAtlas, r.labelTex, &r.labelMips);

        r.instanceData.clear();
        for (const MeshItem& m : r.opaque) r.instanceData.push_back(m.gpu);
        Upload(r.meshInstVbo, r.instanceData.data(), r.instanceData.size() * sizeof(MeshInstance));
        Upload(r.shadowInstVbo, r.shadows.data(), r.shadows.size() * sizeof(ShadowInstance));
        Upload(r.particleInstVbo, r.particles.data(), r.particles.size() * sizeof(ParticleGpu));
        r.stats.meshInstances = int(r.opaque.size() + r.transparent.size());
        r.stats.labels = int(r.labels.size());
        r.stats.shadows = int(r.shadows.size());
        r.stats.particles = int(r.particles.size());

        bool screenDrawn = false;
        for (Camera* cam : r.cameras) {
            r.DrawCamera(*cam, now);
            screenDrawn = screenDrawn || cam->targetTexture.empty();
        }
        if (!screenDrawn) {
            glBindFramebuffer(GL_FRAMEBUFFER, r.samples ? r.msFbo : r.frameFbo);
            glViewport(0, 0, w, h);
            glClearColor(NO_CAMERA.r, NO_CAMERA.g, NO_CAMERA.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            r.textOverflow = false;
            r.DrawUi(scene, w, h);
            if (!r.textOverflow) break;
            r.uiAtlas.Clear();
        }
        // Render textures no camera drew into for a while belong to objects that are gone.
        for (auto it = r.targets.begin(); it != r.targets.end();) {
            if (r.frameNumber - it->second.lastFrame > 120) {
                DeleteTarget(it->second);
                it = r.targets.erase(it);
            } else {
                ++it;
            }
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, r.frameFbo);
        glViewport(0, 0, w, h);
        glClearColor(NO_CAMERA.r, NO_CAMERA.g, NO_CAMERA.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    if (r.samples && r.ready) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.frameFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Offscreen nobody looks at the window's own buffer; the frame stays in ours for screenshots.
    if (!r.window.IsOffscreen()) {
        r.DrawToWindow(w, h);
        r.window.Present();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.hasFrame = true;
    if (r.frameNumber == 1) r.firstFrameAt = std::chrono::steady_clock::now();

    const auto t = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(t - r.lastPresent).count();
    r.lastPresent = t;
    if (dt > 0) r.fps = r.fps <= 0 ? 1.0f / dt : r.fps * 0.9f + 0.1f / dt;
}

// Reads the finished frame back into memory, which makes the CPU wait for the GPU.
std::optional<Pixmap> GlRenderer::ReadFrame() const {
    const Impl& r = *impl_;
    if (!r.hasFrame || !r.frameFbo) return std::nullopt;
    Pixmap px(r.frameW, r.frameH);
    std::vector<std::uint8_t> raw(px.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, r.frameW, r.frameH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom to top.
    const std::size_t row = std::size_t(r.frameW) * 4;
    // Row y is GL's row height - 1 - y: of 4 rows, the top one comes from row 3.
    for (int y = 0; y < r.frameH; ++y)
        std::memcpy(px.At(0, y), raw.data() + std::size_t(r.frameH - 1 - y) * row, row);
    // The stored alpha is whatever clearing and blending left, so the picture is made opaque.
    for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;
    return px;
}

}  // namespace platform
