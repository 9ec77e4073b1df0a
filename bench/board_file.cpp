// The board file: saving a board of 60 cubes through the game's store (records from the scene,
// the text, the atomic replace) against writing the same bytes with a plain write, fsync and
// rename in the same run; and restoring a board of 60 cubes into the scene.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/TempFolder.h"
#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/JsonHelper.h"
#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainScene.h"

namespace {

using platform::Quat;
using platform::Vec3;

constexpr int CUBES = 60;
// Saving is judged as a ratio to a baseline timed in the same run, so a slow disk weighs on both
// sides. Loading has no baseline and is held to plain milliseconds.
constexpr double MAX_SAVE_RATIO = 1.5;
constexpr double MAX_LOAD_MS = 1.0;

using bench::TempFolder;

/// The gameplay scene on its own data folder with a board of 60 turned cubes.
class Game {
public:
    // The preference is set before the scene loads, so it is already in place when the scene is
    // built. LayOut and Clear use the scene's singletons without a null check, so "Main" has to be
    // loaded before either is called.
    explicit Game(const std::string& dataDir) : engine_(Config(dataDir)) {
        engine_.GetPrefs().Set(game::GamePrefs::FIRST_TIME, 0);
        engine_.RegisterScene("Main", scenes::BuildMainScene);
        engine_.LoadSceneNow("Main");
        engine_.RunFrames(1);
    }

    void LayOut() {
        Clear();
        game::Pool_Manager& pool = *game::Pool_Manager::instance;
        for (int i = 0; i < CUBES; ++i) {
            // Five columns 2 apart, rows 1.37 apart, each cube 0.013 higher than the last. Cube 7
            // is in column 2 of row 1, at x 0, y 0.901, z -3.63.
            const Vec3 at{-4.0f + 2.0f * static_cast<float>(i % 5),
                          0.81f + 0.013f * static_cast<float>(i),
                          -5.0f + 1.37f * static_cast<float>(i / 5)};
            platform::SceneObject& cube = pool.GetCube(
                at, Quat::Euler(3.1f * static_cast<float>(i), 17.7f * static_cast<float>(i), 0),
                false, i % 7 == 0 ? game::Cube::Type::HEAVY : game::Cube::Type::NORMAL);
            // Every seventh cube from 0 to 56 is heavy, nine in all, and is given no value here.
            // The rest get powers of two: cube 1 gets 4, cube 11 gets 4096 and cube 12 starts
            // again at 2.
            if (i % 7 != 0) cube.GetBehaviour<game::Cube>()->SetValue(2 << (i % 12));
            Board().emplace_back(cube);
        }
    }
    void Clear() {
        // References whose object is already gone give null and are skipped.
        for (const auto& ref : Board())
            if (platform::SceneObject* o = ref.Get())
                game::Pool_Manager::instance->DesactiveCube(*o);
        Board().clear();
        // Heavy cubes are destroyed at the end of a frame; without one they would pile up.
        engine_.RunFrames(1);
    }
    // This is the spawn controller's own list, not a copy, so adding to it or clearing it changes
    // the board the game itself sees.
    std::vector<platform::ObjectRef<platform::SceneObject>>& Board() {
        return game::CubeSpawnController::instance->cubesSpawns;
    }
    game::StorageManager& Storage() { return *game::StorageManager::instance; }

private:
    static platform::EngineConfig Config(const std::string& dataDir) {
        platform::EngineConfig c;
        c.dataDir = dataDir;
        return c;
    }
    platform::Engine engine_;
};

/// The baseline: the same bytes, written the plain way that is still crash-safe.
void PlainWrite(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old file in one step. The fsync has to come before it, or the final name could
    // lead to data not yet on disk.
    const std::string temp = path + ".plain";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // A short or failed write ends the whole process, so no baseline time is ever taken from a
    // partial file.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
}

// Filled in by the benchmarks and read by main once they have run; 0 means that nothing was
// measured.
double g_saveRatio = 0;
double g_loadMs = 0;

void BM_SaveBoard(benchmark::State& state) {
    // Declared before the game so that it is destroyed after it: the engine is gone before its
    // data folder is removed.
    TempFolder folder;
    Game game(folder.Path());
    game.LayOut();
    const std::string plainPath = folder.Path() + "/plain.json";
    using Clock = std::chrono::steady_clock;
    double ours = 0, raw = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double o = 0, r = 0;
        for (int turn = 0; turn < 2; ++turn) {
            // With oursFirst true, turn 0 is ours and turn 1 the baseline; with it false, the
            // other way round. The flag flips after each iteration.
            const bool isOurs = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            if (isOurs) {
                game.Storage().SaveCubes(game.Board());
            } else {
                // The baseline is handed the finished text: what it measures is the disk.
                state.PauseTiming();
                std::vector<game::CubeStorage> records;
                for (const auto& ref : game.Board())
                    records.emplace_back(ref->GetTransform().Position(),
                                         ref->GetTransform().Rotation(),
                                         ref->GetBehaviour<game::Cube>()->GetValue());
                const std::string text = game::JsonHelper::ToJson(records);
                state.ResumeTiming();
                const auto t1 = Clock::now();
                PlainWrite(plainPath, text);
                r = std::chrono::duration<double>(Clock::now() - t1).count();
                // Skips the line below the branch, which would otherwise store the baseline's
                // turn, text building included, as our time.
                continue;
            }
            o = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        oursFirst = !oursFirst;
        ours += o;
        raw += r;
        state.SetIterationTime(o);
    }
    // A ratio of totals, not a mean of ratios: 0.6 s against 0.5 s gives 1.2, and raw_us is then
    // 1250 over 400 iterations.
    g_saveRatio = raw > 0 ? ours / raw : 0;
    state.counters["raw_us"] = raw / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = g_saveRatio;
}
BENCHMARK(BM_SaveBoard)->UseManualTime()->Iterations(400);

void BM_LoadBoard(benchmark::State& state) {
    TempFolder folder;
    Game game(folder.Path());
    game.LayOut();
    game.Storage().SaveCubes(game.Board());
    double total = 0;
    for (auto _ : state) {
        // Emptied before the clock starts, so that only the load is timed and the cubes counted
        // below come from the file.
        game.Clear();
        const auto t0 = std::chrono::steady_clock::now();
        game.Storage().LoadCubes();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
        if (game.Board().size() != CUBES) state.SkipWithError("the board did not come back whole");
    }
    g_loadMs = total / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_LoadBoard)->UseManualTime()->Iterations(400);

void BM_ReadBoardFile(benchmark::State& state) {
    TempFolder folder;
    Game game(folder.Path());
    game.LayOut();
    game.Storage().SaveCubes(game.Board());
    for (auto _ : state) {
        // Reads and parses without touching the scene, which shows how much of a load is file and
        // text work. The save above must have written the file, since the result is used
        // unchecked. No limit applies to this one.
        auto text = platform::Files::ReadText(game.Storage().FilePath());
        auto read = game::JsonHelper::FromJson(*text);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadBoardFile);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The test against 0 makes a benchmark left out by a command-line filter count as a failure,
    // not as a perfect score.
    const bool saveOk = g_saveRatio > 0 && g_saveRatio <= MAX_SAVE_RATIO;
    const bool loadOk = g_loadMs > 0 && g_loadMs <= MAX_LOAD_MS;
    std::printf("\nboard of %d cubes\n", CUBES);
    std::printf("  save, ours / plain write+fsync+rename   %.3f  (at most %.2f)  %s\n", g_saveRatio,
                MAX_SAVE_RATIO, saveOk ? "ok" : "OVER");
    std::printf("  load into the scene, ms                 %.3f  (at most %.2f)  %s\n", g_loadMs,
                MAX_LOAD_MS, loadOk ? "ok" : "OVER");
    return saveOk && loadOk ? 0 : 1;
}
