// How much faster than real time the bot plays headless: 500 throws on the gameplay scene for
// each of six seeds, game time against the wall clock of the same run. The seeds play different
// games (a long game on a crowded board is the slow kind), so each is printed, and the limits
// hold for the median and for the slowest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/automation/AutoPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SceneList.h"

namespace {

constexpr int THROWS = 500;
constexpr int SEEDS = 6;
constexpr double MIN_MEDIAN_SPEED_UP = 250;
constexpr double MIN_SLOWEST_SPEED_UP = 180;

struct Run {
    unsigned seed;
    double gameSeconds;
    double wallSeconds;
    int throws;
    int cubes;
    double SpeedUp() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

Run Play(unsigned seed) {
    platform::EngineConfig config;
    config.seed = seed;
    config.clockStart = platform::LocalDateTime::ParseIso("2027-01-06T12:00:00");
    auto input = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& scripted = *input;
    config.input = std::move(input);
    platform::Engine engine(std::move(config));
    scenes::RegisterScenes(engine, {});
    engine.LoadSceneNow("Main");
    game::AutoPlayer bot(engine, scripted, seed);
    auto start = std::chrono::steady_clock::now();
    game::AutoplaySummary summary = bot.Play(THROWS);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seed, summary.gameSeconds, wall, summary.throws, summary.cubes};
}

}  // namespace

int main() {
    platform::Log::SetQuiet(true);
    std::vector<Run> runs;
    std::printf(
        "autoplay, %d throws a seed:\n  seed  throws  cubes   game s   wall s  x real time\n",
        THROWS);
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        Run r = Play(seed);
        std::printf("  %4u  %6d  %5d  %7.1f  %7.2f  %8.0f\n", r.seed, r.throws, r.cubes,
                    r.gameSeconds, r.wallSeconds, r.SpeedUp());
        runs.push_back(r);
    }
    std::vector<double> speeds;
    for (const Run& r : runs) speeds.push_back(r.SpeedUp());
    std::sort(speeds.begin(), speeds.end());
    const double median = (speeds[SEEDS / 2 - 1] + speeds[SEEDS / 2]) / 2;
    const double slowest = speeds.front();
    const bool ok = median >= MIN_MEDIAN_SPEED_UP && slowest >= MIN_SLOWEST_SPEED_UP;
    std::printf("  median %.0fx (at least %.0f), slowest %.0fx (at least %.0f): %s\n", median,
                MIN_MEDIAN_SPEED_UP, slowest, MIN_SLOWEST_SPEED_UP, ok ? "ok" : "TOO SLOW");
    return ok ? 0 : 1;
}
