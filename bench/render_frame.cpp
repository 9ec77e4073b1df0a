// One rendered frame of a full board: the field, 60 resting cubes with a label on every face,
// their contact shadows, a merge burst, an aim line and a HUD, at 540x960 in an offscreen window
// (Mesa's software renderer with two threads on CI; an offscreen frame stays in the renderer's
// buffer instead of being presented), against a raw frame that only clears and presents the same
// window. Prints the median frame time (budget 16.7 ms), the draw calls and ours / raw.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DashedLineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using namespace platform;

constexpr double BUDGET_MS = 1000.0 / 60.0;

std::unique_ptr<Window> g_window;
std::unique_ptr<Engine> g_engine;
GlRenderer* g_renderer = nullptr;
std::vector<double> g_frameMs, g_rawMs;

void AddCube(Scene& s, Vec3 at, Color color, int value) {
    SceneObject& o = s.CreateObject("cube");
    o.GetTransform().SetPosition(at);
    MeshRenderer& mr = o.AddBehaviour<MeshRenderer>();
    mr.material.color = color;
    mr.material.glossiness = 0.6f;
    struct Face {
        Vec3 offset;
        Quat turn;
    };
    const Face faces[] = {{{0, 0, -0.501f}, Quat::Identity()},
                          {{0, 0.501f, 0}, Quat::AngleAxis(90, Vec3::Right())},
                          {{0, 0, 0.501f}, Quat::AngleAxis(180, Vec3::Up())},
                          {{0.501f, 0, 0}, Quat::AngleAxis(-90, Vec3::Up())},
                          {{-0.501f, 0, 0}, Quat::AngleAxis(90, Vec3::Up())},
                          {{0, -0.501f, 0}, Quat::AngleAxis(-90, Vec3::Right())}};
    for (const Face& f : faces) {
        SceneObject& label = s.CreateObject("label", &o);
        label.GetTransform().SetLocalPosition(f.offset);
        label.GetTransform().SetLocalRotation(f.turn);
        TextLabel& l = label.AddBehaviour<TextLabel>();
        l.text = std::to_string(value);
        l.size = 0.8f;
    }
}

void BuildBoard(Scene& s) {
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 8.5f, -9});
    cam.GetTransform().SetRotation(Quat::Euler(33, 0, 0));
    cam.AddBehaviour<Camera>().backgroundColor = {0.55f, 0.75f, 0.95f, 1};

    SceneObject& floor = s.CreateObject("floor");
    floor.GetTransform().SetPosition({0, 0, 12});
    floor.GetTransform().SetLocalScale({10, 1, 40});
    MeshRenderer& fm = floor.AddBehaviour<MeshRenderer>();
    fm.mesh = MeshKind::Plane;
    fm.material.color = {0.95f, 0.91f, 0.86f, 1};
    fm.material.surface = Material::Surface::Textured;
    fm.material.pattern = "lanes:5";
    fm.material.accent = {0.78f, 0.74f, 0.7f, 0.7f};
    for (float x : {-5.2f, 5.2f}) {
        SceneObject& w = s.CreateObject("wall");
        w.GetTransform().SetPosition({x, 0.4f, 12});
        w.GetTransform().SetLocalScale({0.4f, 0.8f, 40});
        MeshRenderer& wm = w.AddBehaviour<MeshRenderer>();
        wm.mesh = MeshKind::Cube;
        wm.material.color = {1, 1, 1, 0.6f};
    }
    const Color palette[] = {{0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.98f, 0.75f, 0.2f, 1},
                             {0.4f, 0.85f, 0.45f, 1}, {0.75f, 0.4f, 0.9f, 1},  {0.2f, 0.8f, 0.8f, 1}};
    // Six columns of ten across the field, values from 2 up to 2^20.
    for (int i = 0; i < 60; ++i) {
        const float x = -3.75f + 1.5f * float(i % 6);
        const float z = 2.0f + 1.8f * float(i / 6);
        AddCube(s, {x, 0.5f, z}, palette[i % 6], 1 << (1 + i % 20));
    }
    SceneObject& aim = s.CreateObject("aim line");
    aim.GetTransform().SetPosition({0, 0, 0.6f});
    aim.AddBehaviour<DashedLineRenderer>();
    SceneObject& burst = s.CreateObject("merge burst");
    burst.GetTransform().SetPosition({0, 1, 6});
    ParticleEffect& pe = burst.AddBehaviour<ParticleEffect>();
    pe.loop = true;
    pe.count = 30;

    SceneObject& score = s.CreateObject("score");
    UiRect& sr = score.AddBehaviour<UiRect>();
    sr.anchor = {0.5f, 0};
    sr.pivot = {0.5f, 0};
    sr.position = {0, 60};
    sr.size = {600, 160};
    score.AddBehaviour<Text>().text = "123456";
    const char* icons[] = {"bomb", "heart", "tornado"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& b = s.CreateObject("power-up");
        UiRect& br = b.AddBehaviour<UiRect>();
        br.anchor = {0.5f, 1};
        br.pivot = {0.5f, 1};
        br.position = {float(i - 1) * 260, -60};
        br.size = {190, 190};
        b.AddBehaviour<Image>().sprite = icons[i];
    }
}

bool Open() {
    // CI's budget is for two rendering threads; an explicit setting wins.
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    WindowOptions options;
    options.offscreen = true;
    g_window = Window::Open(options, error);
    if (!g_window) {
        std::fprintf(stderr, "render_frame: no OpenGL window (%s)\n", error.c_str());
        return false;
    }
    EngineConfig config;
    auto renderer = g_window->CreateRenderer();
    g_renderer = static_cast<GlRenderer*>(renderer.get());
    config.render = std::move(renderer);
    g_engine = std::make_unique<Engine>(std::move(config));
    g_engine->RegisterScene("board", BuildBoard);
    g_engine->LoadSceneNow("board");
    // The first frames make the meshes, label pictures and atlases.
    for (int i = 0; i < 5; ++i) g_engine->RunFrame(1.0f / 60);
    g_window->Finish();
    return true;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_RenderFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_engine->RunFrame(1.0f / 60);
        g_window->Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        g_frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["draw_calls"] = g_renderer->Stats().drawCalls;
}

void BM_RawClearAndPresent(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.55f, 0.75f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g_window->Present();
        g_window->Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        g_rawMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

BENCHMARK(BM_RawClearAndPresent)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!Open()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double frame = Median(g_frameMs), raw = Median(g_rawMs);
    const RenderStats& stats = g_renderer->Stats();
    std::printf("\nA frame of 60 labelled cubes at %dx%d on %s\n", g_window->DrawableWidth(), g_window->DrawableHeight(),
                g_window->GlDescription().c_str());
    std::printf("  median frame     %.2f ms (budget %.1f ms)  %s\n", frame, BUDGET_MS,
                frame <= BUDGET_MS ? "ok" : "OVER");
    std::printf("  draw calls       %d (%d mesh instances, %d labels, %d shadows, %d particles, %d UI quads)\n",
                stats.drawCalls, stats.meshInstances, stats.labels, stats.shadows, stats.particles, stats.uiQuads);
    std::printf("  raw clear+present %.2f ms; ours / raw %.1f\n", raw, raw > 0 ? frame / raw : 0.0);
    const bool within = frame > 0 && frame <= BUDGET_MS;
    g_engine.reset();
    g_window.reset();
    return within ? 0 : 1;
}
