// One whole frame of the gameplay scene as the player sees it: the scene "Main" with 60 cubes on
// the board and one thrown every half second, its physics, its behaviours and its drawing, in an
// offscreen window on Mesa's software renderer with two threads (as on CI), waited for until the
// GPU side has finished. Judged against its frame budget alone: no raw frame draws the same
// things without being our renderer, and a clear and present is no baseline for a whole picture.
// Measured at 540x960, which must stay within a 60 Hz frame, and shown at 1080x1920.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/GameplayBoard.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderer.h"

namespace {

using namespace platform;

constexpr double BUDGET_MS = 1000.0 / 60.0;
constexpr int BOARD_CUBES = 60;
constexpr int MEASURED_FRAMES = 240;

struct Measured {
    bool ok = false;
    int width = 0, height = 0;
    double frameMs = 0;
    RenderStats stats;
    std::string gl;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Step>
double MedianMs(int frames, Window& window, Step&& step) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        window.Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    return Median(ms);
}

Measured Measure(int width, int height) {
    Measured m;
    std::string error;
    WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) {
        std::fprintf(stderr, "render_frame: no OpenGL window (%s)\n", error.c_str());
        return m;
    }
    EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    // The board settles headless; only the measured frames are drawn.
    bench::GameplayBoard game(BOARD_CUBES, false, std::move(config));
    auto renderer = window->CreateRenderer();
    auto* gl = static_cast<GlRenderer*>(renderer.get());
    game.Engine().SetRenderBackend(std::move(renderer));
    // The first frames make the meshes, label pictures and atlases.
    for (int i = 0; i < 10; ++i) game.Frame();
    window->Finish();

    m.frameMs = MedianMs(MEASURED_FRAMES, *window, [&] { game.Frame(); });
    m.stats = gl->Stats();
    m.width = window->DrawableWidth();
    m.height = window->DrawableHeight();
    m.gl = window->GlDescription();
    game.Engine().SetRenderBackend(nullptr);
    m.ok = true;
    return m;
}

void Print(const Measured& m, bool judged) {
    std::printf("  %dx%d  frame %6.2f ms  %4.0f%% of the budget  %s\n", m.width, m.height,
                m.frameMs, m.frameMs / BUDGET_MS * 100,
                !judged                  ? "(shown)"
                : m.frameMs <= BUDGET_MS ? "ok"
                                         : "OVER");
    std::printf(
        "            %d draw calls (%d mesh instances, %d labels, %d shadows, %d particles, "
        "%d UI quads)\n",
        m.stats.drawCalls, m.stats.meshInstances, m.stats.labels, m.stats.shadows,
        m.stats.particles, m.stats.uiQuads);
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    // CI's budget is for two rendering threads; an explicit setting wins.
    setenv("LP_NUM_THREADS", "2", 0);
    const Measured phone = Measure(540, 960);
    if (!phone.ok) return 1;
    const Measured large = Measure(1080, 1920);
    std::printf("\nA whole frame of Main with %d cubes on %s (budget %.1f ms at 540x960):\n",
                BOARD_CUBES, phone.gl.c_str(), BUDGET_MS);
    Print(phone, true);
    if (large.ok) Print(large, false);
    return phone.frameMs > 0 && phone.frameMs <= BUDGET_MS ? 0 : 1;
}
