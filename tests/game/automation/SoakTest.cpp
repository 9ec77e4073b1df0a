// A long bot session on the real gameplay scene, through restarts and new fields in both endless
// modes: the board's invariants hold after every frame, and memory stays flat once the game has
// warmed up. CI plays a short session; tools/soak.sh plays the long one (MERGELANE_SOAK_THROWS).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/automation/AutoPlayer.h"
#include "game/automation/GameProbe.h"
#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/play/ScoreManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

using game::Cube;
using game::GameConstants;
using platform::SceneObject;
using testing_support::TempDir;
using testing_support::TestWorld;

// AddressSanitizer holds freed blocks back (up to a quarter gigabyte) to catch late uses, so
// memory use says nothing there; the board's checks still run.
#if defined(__SANITIZE_ADDRESS__)
#define MERGELANE_MEMORY_HELD_BACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERGELANE_MEMORY_HELD_BACK 1
#endif
#endif

namespace {

#ifdef MERGELANE_MEMORY_HELD_BACK
constexpr bool MEMORY_MEASURED = false;
#else
constexpr bool MEMORY_MEASURED = true;
#endif

constexpr int SHORT_THROWS = 600;
constexpr int WARM_UP_THROWS = 2000;
constexpr double MAX_GROWTH_MB = 5.0;
// Modes take turns in rounds of at most this many throws, so both are warm before the baseline.
constexpr int ROUND_THROWS = 500;

int SoakThrows() {
    const char* text = std::getenv("MERGELANE_SOAK_THROWS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : SHORT_THROWS;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMb() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

bool Finite(platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(platform::Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

/// The board's invariants, checked after a frame. Keeps the first few faults with the frame
/// they were seen in.
class BoardChecks {
public:
    explicit BoardChecks(platform::Engine& engine) : engine_(engine) {}

    void AfterFrame() {
        ++frame_;
        auto* spawn = game::CubeSpawnController::instance.Get();
        if (!spawn) return;  // between scenes
        onBoard_.clear();
        for (const auto& ref : spawn->BoardCubes()) {
            SceneObject* c = ref.Get();
            if (!c) {
                Fault("a destroyed cube in the board list");
                continue;
            }
            if (!c->ActiveInHierarchy()) Fault(c->Name() + " on the board is disabled");
            if (&c->GetScene() != &engine_.GetScene()) Fault(c->Name() + " is in another scene");
            if (!onBoard_.insert(c).second) Fault(c->Name() + " is twice in the board list");
        }
        // The newest pooled cube: a pool that runs out must make one.
        std::uint64_t newest = 0;
        auto* pool = game::Pool_Manager::instance.Get();
        // A new scene starts with a pool of its own.
        const std::uint64_t poolSerial = pool ? pool->Object().Serial() : 0;
        if (poolSerial != poolSerial_) newestPooled_ = 0;
        poolSerial_ = poolSerial;
        if (pool) {
            for (const auto& ref : pool->Cubes()) {
                SceneObject* c = ref.Get();
                if (!c) continue;
                newest = std::max(newest, c->Serial());
                if (!c->ActiveInHierarchy() && onBoard_.count(c))
                    Fault(c->Name() + " is free in the pool and on the board");
            }
        }
        for (Cube* cube : engine_.GetScene().FindBehaviours<Cube>()) {
            SceneObject& c = cube->Object();
            if (cube->IsCollided()) Fault(c.Name() + " stays marked colliding");
            if (!Finite(c.GetTransform().Position()) || !Finite(c.GetTransform().Rotation()))
                Fault(c.Name() + " is at a position or rotation that is not finite");
        }
        if (auto* scores = game::ScoreManager::instance.Get(); scores && scores->score < 0)
            Fault("the score is " + std::to_string(scores->score));
        if (int coins = game::Wallet::Coins(); coins < 0)
            Fault("the coins are " + std::to_string(coins));
        // A pool with every cube in use says so and must make one more rather than hand out a
        // cube on the board.
        const auto& lines = platform::Log::Lines();
        // The log drops its older half when full; what it kept was read before.
        if (lines.size() < logSeen_) logSeen_ = lines.size();
        bool ranOut = false;
        for (; logSeen_ < lines.size(); ++logSeen_)
            ranOut |= lines[logSeen_].text == "All Cubes are on uses";
        if (ranOut && newest <= newestPooled_) Fault("the pool ran out and made no new cube");
        newestPooled_ = newest;
    }

    const std::vector<std::string>& Faults() const { return faults_; }

private:
    void Fault(const std::string& what) {
        if (faults_.size() < 10) faults_.push_back("frame " + std::to_string(frame_) + ": " + what);
    }

    platform::Engine& engine_;
    long frame_ = 0;
    std::size_t logSeen_ = 0;
    std::uint64_t poolSerial_ = 0;
    std::uint64_t newestPooled_ = 0;
    std::unordered_set<const SceneObject*> onBoard_;
    std::vector<std::string> faults_;
};

}  // namespace

TEST(Soak, TheBoardHoldsTogetherAndMemoryStaysFlatOverALongSession) {
    const int throws = SoakThrows();
    const int warmUp = std::min(WARM_UP_THROWS, throws / 4);
    TempDir data;
    TestWorld::Options options;
    options.prefs = platform::SqlitePreferenceStore::Open(data.Path());
    options.dataDir = data.Path();
    TestWorld world(std::move(options));
    scenes::RegisterScenes(world.Engine(), {});
    platform::Log::SetQuiet(true);

    BoardChecks checks(world.Engine());
    game::AutoPlayer bot(world.Engine(), world.Input(), 11);
    bot.newFieldEvery = 3;
    bot.afterFrame = [&] { checks.AfterFrame(); };

    int thrown = 0, games = 0, round = 0;
    double residentAtWarmUp = 0, heapAtWarmUp = 0;
    while (thrown < throws && checks.Faults().empty()) {
        GameConstants::gameMode(round++ % 2 ? GameConstants::GAME_MODE::ARCADE
                                            : GameConstants::GAME_MODE::NORMAL);
        world.Load("Main");
        int n = std::min({ROUND_THROWS, std::max(throws / 8, 1), throws - thrown});
        if (thrown < warmUp) n = std::min(n, warmUp - thrown);
        game::AutoplaySummary summary = bot.Play(n);
        ASSERT_EQ(summary.throws, n) << "the bot stopped after " << thrown + summary.throws;
        thrown += n;
        games += summary.games;
        if (thrown == warmUp) {
            residentAtWarmUp = ResidentMb();
            heapAtWarmUp = HeapMb();
        }
    }
    for (const std::string& fault : checks.Faults()) ADD_FAILURE() << fault;

    const double resident = ResidentMb(), heap = HeapMb();
    std::printf(
        "soak: %d throws, %d games; resident %.1f MB after %d throws, %.1f MB at the end "
        "(+%.1f); heap in use %.1f -> %.1f MB; %zu sounds and %zu log lines kept\n",
        thrown, games, residentAtWarmUp, warmUp, resident, resident - residentAtWarmUp,
        heapAtWarmUp, heap, world.Engine().GetAudio().History().size(),
        platform::Log::Lines().size());
    if (MEMORY_MEASURED) {
        EXPECT_LE(resident - residentAtWarmUp, MAX_GROWTH_MB);
    }
    EXPECT_GT(games, 2) << "the session never went through restarts and new fields";
}
