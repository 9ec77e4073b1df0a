// How much faster than real time the bot plays headless: 500 throws on the gameplay scene for
// each of 24 seeds, game time against the wall clock of the same run. The seeds play different
// games (a long game on a crowded board is the slow kind), so each is printed, and the limits
// hold for the median and for the slowest. Then the wall time of a throw by the size of the board
// it was thrown at, over all the seeds: what a crowded board costs, and how much more a throw
// costs on a crowded board than on a middling one. That comparison needs many games: seeds 1 to
// 6 alone put it about a tenth lower than seeds 7 to 24 do. Last, one seed's game against raw
// Bullet stepping the same bodies for the same steps (bench/StepRecording.h says what that side
// does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "bench/StepRecording.h"
#include "game/automation/AutoPlayer.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/MainScene.h"
#include "scenes/SceneList.h"

namespace {

constexpr int THROWS = 500;
constexpr int SEEDS = 24;
constexpr double MIN_MEDIAN_SPEED_UP = 250;
constexpr double MIN_SLOWEST_SPEED_UP = 180;

/// Board sizes of the cost table, ten cubes a row; the last row takes every larger board.
constexpr int ROW_CUBES = 10;
constexpr int ROWS = 12;
constexpr int SIZES = ROW_CUBES * ROWS;

/// A throw at a crowded board costs at most this many times one at a middling board.
struct Band {
    int from, to;  // cubes on the board, `to` not included
};
constexpr Band MIDDLING{25, 35};
constexpr Band CROWDED{60, 70};
constexpr double MAX_CROWDED_COST = 2.0;

/// The seed whose game is stepped again on raw Bullet: a long game on a crowded board.
constexpr unsigned RAW_SEED = 4;

/// Wall time and throws by the board's size when each throw began, cube by cube.
struct Costs {
    double seconds[SIZES] = {};
    int throws[SIZES] = {};
    /// Frames of those throws, and the board cubes awake in them, added up.
    long frames[SIZES] = {};
    long awake[SIZES] = {};

    /// Milliseconds a throw at boards of `from` to `to` cubes (not included), and the throws.
    std::pair<double, int> PerThrow(int from, int to) const {
        double s = 0;
        int n = 0;
        for (int size = from; size < to && size < SIZES; ++size) {
            s += seconds[size];
            n += throws[size];
        }
        return {n > 0 ? s / n * 1e3 : 0, n};
    }
};

/// Watches the launch cube from inside the scene: a new one is the end of a throw, whose wall
/// time goes to the board size it began at. It only reads, so the game plays as without it.
class ThrowClock : public platform::Behaviour {
public:
    explicit ThrowClock(Costs& costs) : costs_(costs) {}
    void Update() override {
        game::CubeSpawnController* spawn = game::CubeSpawnController::instance.Get();
        if (!spawn) return;
        if (row_ >= 0) {
            ++costs_.frames[row_];
            for (const auto& cube : spawn->BoardCubes())
                if (const auto* body = cube ? cube->GetBehaviour<platform::RigidBody>() : nullptr)
                    costs_.awake[row_] += body->IsSleeping() ? 0 : 1;
        }
        platform::SceneObject* launch = spawn->TempCube().Get();
        if (launch == last_) return;
        const auto now = std::chrono::steady_clock::now();
        if (last_ && row_ >= 0) {
            costs_.seconds[row_] += std::chrono::duration<double>(now - since_).count();
            ++costs_.throws[row_];
        }
        last_ = launch;
        since_ = now;
        row_ = std::min(static_cast<int>(spawn->BoardCubes().size()), SIZES - 1);
    }

private:
    Costs& costs_;
    platform::SceneObject* last_ = nullptr;
    std::chrono::steady_clock::time_point since_;
    int row_ = -1;
};

struct Run {
    unsigned seed;
    double gameSeconds;
    double wallSeconds;
    int throws;
    int cubes;
    double SpeedUp() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

/// Plays one seed's game; with a recording, also records what the physics world steps.
Run Play(unsigned seed, Costs& costs, bench::StepRecording* recording = nullptr) {
    platform::EngineConfig config;
    config.seed = seed;
    config.clockStart = platform::LocalDateTime::ParseIso("2027-01-06T12:00:00");
    auto input = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& scripted = *input;
    config.input = std::move(input);
    platform::Engine engine(std::move(config));
    if (recording) recording->Start(engine.GetPhysics().GetImpl());
    scenes::RegisterScenes(engine, {});
    // The gameplay scene as the game builds it, with the clock last: every restart builds it anew.
    engine.RegisterScene("Main", [&costs](platform::Scene& scene) {
        scenes::BuildMainScene(scene);
        scene.CreateObject("ThrowClock").AddBehaviour<ThrowClock>(costs);
    });
    engine.LoadSceneNow("Main");
    game::AutoPlayer bot(engine, scripted, seed);
    auto start = std::chrono::steady_clock::now();
    game::AutoplaySummary summary = bot.Play(THROWS);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (recording) recording->Stop();
    return {seed, summary.gameSeconds, wall, summary.throws, summary.cubes};
}

}  // namespace

int main() {
    platform::Log::SetQuiet(true);
    std::vector<Run> runs;
    Costs costs;
    std::printf(
        "autoplay, %d throws a seed:\n  seed  throws  cubes   game s   wall s  x real time\n",
        THROWS);
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        Run r = Play(seed, costs);
        std::printf("  %4u  %6d  %5d  %7.1f  %7.2f  %8.0f\n", r.seed, r.throws, r.cubes,
                    r.gameSeconds, r.wallSeconds, r.SpeedUp());
        runs.push_back(r);
    }
    std::vector<double> speeds;
    for (const Run& r : runs) speeds.push_back(r.SpeedUp());
    std::sort(speeds.begin(), speeds.end());
    const double median = (speeds[SEEDS / 2 - 1] + speeds[SEEDS / 2]) / 2;
    const double slowest = speeds.front();
    const bool fastEnough = median >= MIN_MEDIAN_SPEED_UP && slowest >= MIN_SLOWEST_SPEED_UP;
    std::printf("  median %.0fx (at least %.0f), slowest %.0fx (at least %.0f): %s\n", median,
                MIN_MEDIAN_SPEED_UP, slowest, MIN_SLOWEST_SPEED_UP, fastEnough ? "ok" : "TOO SLOW");
    std::printf(
        "\nwall time of a throw by the board it was thrown at, seeds 1 to %d:\n"
        "  cubes    throws  ms a throw  cubes awake a frame\n",
        SEEDS);
    for (int row = 0; row < ROWS; ++row) {
        const int from = row * ROW_CUBES;
        const int to = row == ROWS - 1 ? SIZES : from + ROW_CUBES;
        const auto [ms, throws] = costs.PerThrow(from, to);
        if (throws == 0) continue;
        long frames = 0, awake = 0;
        for (int size = from; size < to; ++size) {
            frames += costs.frames[size];
            awake += costs.awake[size];
        }
        std::printf("  %3d-%-3d  %6d  %10.2f  %19.1f\n", from, to - 1, throws, ms,
                    static_cast<double>(awake) / static_cast<double>(std::max(frames, 1L)));
    }
    const auto [middling, middlingThrows] = costs.PerThrow(MIDDLING.from, MIDDLING.to);
    const auto [crowded, crowdedThrows] = costs.PerThrow(CROWDED.from, CROWDED.to);
    // Without throws at both sizes there is nothing to compare, which is no pass.
    const double steepness = middling > 0 && crowded > 0 ? crowded / middling : 0;
    const bool flatEnough = steepness > 0 && steepness <= MAX_CROWDED_COST;
    std::printf(
        "  a throw at %d-%d cubes %.2f ms (%d throws), at %d-%d cubes %.2f ms (%d throws): "
        "%.2fx (at most %.1f): %s\n",
        CROWDED.from, CROWDED.to - 1, crowded, crowdedThrows, MIDDLING.from, MIDDLING.to - 1,
        middling, middlingThrows, steepness, MAX_CROWDED_COST, flatEnough ? "ok" : "TOO STEEP");

    // The same seed once more, recorded, then the recording stepped on raw Bullet. Recording
    // only reads, so this is the game timed above, as its summary shows.
    bench::StepRecording recording;
    Costs untimed;
    const Run recorded = Play(RAW_SEED, untimed, &recording);
    const Run& timed = runs[RAW_SEED - 1];
    const bool sameGame = recorded.throws == timed.throws && recorded.cubes == timed.cubes &&
                          recorded.gameSeconds == timed.gameSeconds;
    const double raw = bench::ReplayWorld(recording).Run();
    std::printf(
        "\nseed %u against raw Bullet stepping the same bodies in the same %zu steps:\n"
        "  the bot's game %.2f s wall, raw Bullet's steps %.2f s: %.2fx%s\n",
        RAW_SEED, recording.steps.size(), timed.wallSeconds, raw,
        raw > 0 ? timed.wallSeconds / raw : 0, sameGame ? "" : " (THE RECORDED GAME DIFFERS)");
    return fastEnough && flatEnough && sameGame ? 0 : 1;
}
