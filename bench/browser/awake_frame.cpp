// The awake board's whole headless frame, timed the same way on every build: the gameplay scene
// with 60 cubes all kept hopping and one in flight (the game_frame benchmark's awake board),
// settled, warmed, then timed over a run of frames. A browser compiles a page's code quickly
// first and well only once it runs hot, so a board of its own runs first, for a while. The browser
// build and the native build run this same program, so tools/web-bench.sh can put the two side by
// side in one run. Prints one JSON line: microseconds per frame, the median of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/GameplayBoard.h"
#include "platform/engine/Log.h"

namespace {

constexpr int CUBES = 60;
/// The code is warmed on a board of its own for this long before the timed board is made.
constexpr double WARM_SECONDS = 2.0;
constexpr int WARM_FRAMES = 120;
constexpr int TIMED_FRAMES = 300;
constexpr int RUNS = 7;

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetQuiet(true);
    platform::EngineConfig config;
    // Natively the assets are beside the game's program; in the browser they are packed at
    // /assets.
    if (argc > 1) config.assetsDir = argv[1];
    const std::string assets = config.assetsDir;
    {
        // A first board runs for a while only so that the code is hot; it is then let go, and a
        // board laid out anew is timed, so the timed frames are the same on every build
        // whatever the warming took (the hopping cubes climb as the frames go by).
        bench::GameplayBoard warming(CUBES, true, std::move(config));
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(WARM_SECONDS);
        while (std::chrono::steady_clock::now() < until) warming.Frame();
    }
    platform::EngineConfig timedConfig;
    timedConfig.assetsDir = assets;
    bench::GameplayBoard board(CUBES, true, std::move(timedConfig));
    for (int f = 0; f < WARM_FRAMES; ++f) board.Frame();
    std::vector<double> perFrame;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < TIMED_FRAMES; ++f) board.Frame();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        perFrame.push_back(took.count() / TIMED_FRAMES);
    }
    std::sort(perFrame.begin(), perFrame.end());
    // What the timed frames did, for a reader to check both builds did the same work: how many
    // cubes are still on the board, and how high they are on average (they keep hopping).
    const auto placed = board.Board();
    double height = 0;
    for (const auto& [at, turn] : placed) height += at.y;
    std::printf(
        "{\"awake_frame_us\":%.2f,\"cubes\":%d,\"frames\":%d,\"board\":%zu,"
        "\"mean_height\":%.3f}\n",
        perFrame[perFrame.size() / 2], CUBES, TIMED_FRAMES * RUNS, placed.size(),
        placed.empty() ? 0.0 : height / static_cast<double>(placed.size()));
    return 0;
}
