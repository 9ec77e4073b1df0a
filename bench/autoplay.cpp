// How much faster than real time the bot plays headless: 500 throws on the gameplay scene for
// each of six seeds, game time against the wall clock of the same run. The seeds play different
// games (a long game on a crowded board is the slow kind), so each is printed, and the limits
// hold for the median and for the slowest. Then the wall time of a throw by the size of the board
// it was thrown at, over all the seeds: what a crowded board costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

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
constexpr int SEEDS = 6;
constexpr double MIN_MEDIAN_SPEED_UP = 250;
constexpr double MIN_SLOWEST_SPEED_UP = 180;

/// Board sizes of the cost table, ten cubes a row.
constexpr int ROW_CUBES = 10;
constexpr int ROWS = 12;

/// Wall time and throws by the board's size when each throw began.
struct Costs {
    double seconds[ROWS] = {};
    int throws[ROWS] = {};
    /// Frames of those throws, and the board cubes awake in them, added up.
    long frames[ROWS] = {};
    long awake[ROWS] = {};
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
        row_ = std::min(static_cast<int>(spawn->BoardCubes().size()) / ROW_CUBES, ROWS - 1);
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

Run Play(unsigned seed, Costs& costs) {
    platform::EngineConfig config;
    config.seed = seed;
    config.clockStart = platform::LocalDateTime::ParseIso("2027-01-06T12:00:00");
    auto input = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& scripted = *input;
    config.input = std::move(input);
    platform::Engine engine(std::move(config));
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
    const bool ok = median >= MIN_MEDIAN_SPEED_UP && slowest >= MIN_SLOWEST_SPEED_UP;
    std::printf("  median %.0fx (at least %.0f), slowest %.0fx (at least %.0f): %s\n", median,
                MIN_MEDIAN_SPEED_UP, slowest, MIN_SLOWEST_SPEED_UP, ok ? "ok" : "TOO SLOW");
    std::printf(
        "\nwall time of a throw by the board it was thrown at, seeds 1 to %d:\n"
        "  cubes    throws  ms a throw  cubes awake a frame\n",
        SEEDS);
    for (int row = 0; row < ROWS; ++row)
        if (costs.throws[row] > 0)
            std::printf("  %3d-%-3d  %6d  %10.2f  %19.1f\n", row * ROW_CUBES,
                        row * ROW_CUBES + ROW_CUBES - 1, costs.throws[row],
                        costs.seconds[row] / costs.throws[row] * 1e3,
                        static_cast<double>(costs.awake[row]) /
                            static_cast<double>(std::max(costs.frames[row], 1L)));
    return ok ? 0 : 1;
}
