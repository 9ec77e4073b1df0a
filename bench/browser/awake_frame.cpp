// The awake board's whole headless frame, timed the same way on every build: the gameplay scene
// with 60 cubes all kept hopping and one in flight (the game_frame benchmark's awake board),
// settled, warmed for a while (a browser compiles a page's code quickly first and well only
// once it runs hot), then timed over a run of frames. The browser build and the native build run
// this same program, so tools/web-bench.sh can put the two side by side in one run. Prints one
// JSON line: microseconds per frame, the median of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/GameplayBoard.h"
#include "platform/engine/Log.h"

namespace {

constexpr int CUBES = 60;
/// Warm frames run for at least this long before any is timed.
constexpr double WARM_SECONDS = 2.0;
constexpr int TIMED_FRAMES = 300;
constexpr int RUNS = 7;

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetQuiet(true);
    platform::EngineConfig config;
    // Natively the assets are beside the game's program; in the browser they are packed at
    // /assets.
    if (argc > 1) config.assetsDir = argv[1];
    bench::GameplayBoard board(CUBES, true, std::move(config));
    const auto warmUntil =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(WARM_SECONDS);
    while (std::chrono::steady_clock::now() < warmUntil) board.Frame();
    std::vector<double> perFrame;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < TIMED_FRAMES; ++f) board.Frame();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        perFrame.push_back(took.count() / TIMED_FRAMES);
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::printf("{\"awake_frame_us\":%.2f,\"cubes\":%d,\"frames\":%d}\n",
                perFrame[perFrame.size() / 2], CUBES, TIMED_FRAMES * RUNS);
    return 0;
}
