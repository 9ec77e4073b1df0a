// The board file, with a board of 60 cubes. A save's own work on the frame's thread (records from
// the scene, the text, the hand-off to the background writer) against the same records put into
// the same text by hand; the durable write (through the writer until the board is on the disk)
// against the same calls (temporary, write, fsync, rename) made in place; and restoring the board
// into the scene.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/RatioMain.h"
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
#include "platform/storage/DurableWriter.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TemporaryFolder.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainScene.h"

namespace {

using platform::Quat;
using platform::Vec3;

constexpr int CUBES = 60;
constexpr double MAX_SAVE_RATIO = 1.5;
constexpr double MAX_WRITE_RATIO = 1.1;
constexpr double MAX_LOAD_MS = 1.0;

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
            const Vec3 at{-4.0f + 2.0f * static_cast<float>(i % 5),
                          0.81f + 0.013f * static_cast<float>(i),
                          -5.0f + 1.37f * static_cast<float>(i / 5)};
            platform::SceneObject& cube = pool.GetCube(
                at, Quat::Euler(3.1f * static_cast<float>(i), 17.7f * static_cast<float>(i), 0),
                false, i % 7 == 0 ? game::Cube::Type::HEAVY : game::Cube::Type::NORMAL);
            if (i % 7 != 0) cube.GetBehaviour<game::Cube>()->SetValue(2 << (i % 12));
            game::CubeSpawnController::instance->JoinBoard(cube);
        }
    }
    void Clear() {
        game::CubeSpawnController::instance->ClearBoard();
        // Heavy cubes are destroyed at the end of a frame; without one they would pile up.
        engine_.RunFrames(1);
    }
    const std::vector<platform::ObjectRef<platform::SceneObject>>& Board() {
        return game::CubeSpawnController::instance->BoardCubes();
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

/// The baseline of the durable write: the same bytes, written the plain way that is still
/// crash-safe, with the same calls as the store's (a temporary of its own name, the old file's
/// mode kept, write, fsync, close, rename), so the ratio shows what handing it to the writer's
/// thread costs.
void PlainWrite(const std::string& path, const std::string& text) {
    std::string temp = path + ".plain.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
}

void AppendFloat(std::string& out, float v) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
    // A whole number stays a number with a point, as the board file writes it.
    if (std::string_view(digits, static_cast<std::size_t>(end - digits)).find_first_of(".e") ==
        std::string_view::npos)
        out += ".0";
}

/// The baseline of a save's own work: the same records read from the scene and the same text
/// put together by hand.
std::string PlainText(const std::vector<platform::ObjectRef<platform::SceneObject>>& board) {
    std::string out = R"({"Items":[)";
    bool first = true;
    for (const auto& ref : board) {
        const platform::Transform& t = ref->GetTransform();
        const Vec3 p = t.Position();
        const Quat q = t.Rotation();
        const int value = ref->GetBehaviour<game::Cube>()->GetValue();
        out += first ? R"({"position":{"x":)" : R"(,{"position":{"x":)";
        first = false;
        AppendFloat(out, p.x);
        out += R"(,"y":)";
        AppendFloat(out, p.y);
        out += R"(,"z":)";
        AppendFloat(out, p.z);
        out += R"(},"quaternion":{"x":)";
        AppendFloat(out, q.x);
        out += R"(,"y":)";
        AppendFloat(out, q.y);
        out += R"(,"z":)";
        AppendFloat(out, q.z);
        out += R"(,"w":)";
        AppendFloat(out, q.w);
        out += R"(},"value":)";
        out += std::to_string(value);
        out += '}';
    }
    out += "]}";
    return out;
}

double g_saveRatio = 0;
double g_saveUs = 0;
double g_writeRatio = 0;
double g_loadMs = 0;
bool g_sameText = false;

/// What a save costs the frame: ours from the scene's cubes to the text handed to the writer,
/// against the plain text, in the CPU time of the frame's thread; the disk is the writer's,
/// waited for outside the timing, and its thread's time is not the frame's.
void BM_SaveOnTheFramesThread(benchmark::State& state) {
    platform::TemporaryFolder folder("mergelane-bench");
    Game game(folder.Path());
    game.LayOut();
    game.Storage().SaveCubes(game.Board());
    game.Storage().FinishWrites();
    g_sameText = platform::Files::ReadText(game.Storage().FilePath()) == PlainText(game.Board());
    std::string plain;
    bench::TimeTurnAbout<bench::ThreadCpuClock>(
        state, [&] { game.Storage().SaveCubes(game.Board()); },
        [&] {
            plain = PlainText(game.Board());
            benchmark::DoNotOptimize(plain);
        },
        [&] { game.Storage().FinishWrites(); });
    g_saveRatio = state.counters["ratio"];
    g_saveUs = state.counters["raw_us"] * g_saveRatio;
}
BENCHMARK(BM_SaveOnTheFramesThread)->UseManualTime()->Iterations(400);

/// The write itself, until the board is on the disk: through the background writer against a
/// plain write, fsync and rename of the same bytes.
void BM_DurableWrite(benchmark::State& state) {
    platform::TemporaryFolder folder("mergelane-bench");
    Game game(folder.Path());
    game.LayOut();
    const std::string text = PlainText(game.Board());
    const std::string path = folder.Path() + "/written.json";
    const std::string plainPath = folder.Path() + "/plain.json";
    platform::DurableWriter writer;
    bench::TimeTurnAbout(
        state,
        [&] {
            writer.Write(path, text, false);
            writer.Finish();
        },
        [&] { PlainWrite(plainPath, text); });
    g_writeRatio = state.counters["ratio"];
}
BENCHMARK(BM_DurableWrite)->UseManualTime()->Iterations(400);

void BM_LoadBoard(benchmark::State& state) {
    platform::TemporaryFolder folder("mergelane-bench");
    Game game(folder.Path());
    game.LayOut();
    game.Storage().SaveCubes(game.Board());
    double total = 0;
    for (auto _ : state) {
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
    platform::TemporaryFolder folder("mergelane-bench");
    Game game(folder.Path());
    game.LayOut();
    game.Storage().SaveCubes(game.Board());
    game.Storage().FinishWrites();
    for (auto _ : state) {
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
    const bool saveOk = g_sameText && g_saveRatio > 0 && g_saveRatio <= MAX_SAVE_RATIO;
    const bool writeOk = g_writeRatio > 0 && g_writeRatio <= MAX_WRITE_RATIO;
    const bool loadOk = g_loadMs > 0 && g_loadMs <= MAX_LOAD_MS;
    std::printf("\nboard of %d cubes\n", CUBES);
    std::printf("  save on the frame's thread, ours / plain text  %.3f  (at most %.2f)  %s\n",
                g_saveRatio, MAX_SAVE_RATIO,
                !g_sameText ? "NOT THE SAME TEXT"
                : saveOk    ? "ok"
                            : "OVER");
    std::printf("  save on the frame's thread, us                 %.1f\n", g_saveUs);
    std::printf("  durable write, writer / write+fsync+rename     %.3f  (at most %.2f)  %s\n",
                g_writeRatio, MAX_WRITE_RATIO, writeOk ? "ok" : "OVER");
    std::printf("  load into the scene, ms                        %.3f  (at most %.2f)  %s\n",
                g_loadMs, MAX_LOAD_MS, loadOk ? "ok" : "OVER");
    return saveOk && writeOk && loadOk ? 0 : 1;
}
