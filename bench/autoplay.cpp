// How much faster than real time the bot plays headless: 500 throws on the gameplay scene, game
// time against the wall clock of the same run. The bot must stay at least 200 times real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/automation/AutoPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SceneList.h"

namespace {

constexpr int THROWS = 500;
constexpr double MIN_SPEED_UP = 200;
/// Game seconds per wall second of the last run, for the exit code.
double g_speedUp = 0;

void BM_Autoplay500(benchmark::State& state) {
    platform::Log::SetQuiet(true);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        platform::EngineConfig config;
        config.seed = 1;
        config.clockStart = platform::LocalDateTime::ParseIso("2027-01-06T12:00:00");
        auto input = std::make_unique<platform::ScriptedInput>();
        platform::ScriptedInput& scripted = *input;
        config.input = std::move(input);
        platform::Engine engine(std::move(config));
        scenes::RegisterScenes(engine, {});
        engine.LoadSceneNow("Main");
        game::AutoPlayer bot(engine, scripted, 1);
        auto start = std::chrono::steady_clock::now();
        game::AutoplaySummary summary = bot.Play(THROWS);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += summary.gameSeconds;
        benchmark::DoNotOptimize(summary.score);
    }
    double ratio = gameSeconds / wallSeconds;
    g_speedUp = ratio;
    state.counters["game_s"] = gameSeconds;
    state.counters["wall_s"] = wallSeconds;
    state.counters["x_realtime"] = ratio;
    std::printf("autoplay %d throws: %.0fx real time (must be >= %.0f): %s\n", THROWS, ratio,
                MIN_SPEED_UP, ratio >= MIN_SPEED_UP ? "ok" : "TOO SLOW");
}
BENCHMARK(BM_Autoplay500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_speedUp >= MIN_SPEED_UP ? 0 : 1;
}
