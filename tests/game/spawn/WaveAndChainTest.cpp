// Arcade waves (the countdown, the drops and their sizes) and chain merges paying coins once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/play/CoinManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Image.h"
#include "platform/tween/Tween.h"
#include "tests/game/persistence/BoardWorld.h"
#include "tests/game/play/GameplayWorld.h"

namespace {

using game::Cube;
using game::CubeSpawnController;
using testing_support::GameplayWorld;

// Handed to the test worlds as their preference setup, so the mode is already stored when the
// scene starts. The enum is saved as its integer value.
void Arcade(platform::PreferenceStore& prefs) {
    prefs.Set(game::GamePrefs::GAME_MODE, static_cast<int>(game::GameConstants::GAME_MODE::ARCADE));
}

// Steps single frames until the wave counter leaves 0 and adds up the frame times, so the frame
// that starts the wave can be checked against the 40 s limit from both sides.
TEST(ArcadeWave, FallsDueInTheFirstFramePastFortySecondsAndShowsItsIndicators) {
    GameplayWorld g(Arcade);
    CubeSpawnController& spawn = g.Spawn();
    EXPECT_TRUE(g.Shown("WaveButton"));
    double elapsed = 0;
    int frames = 0;
    // The cap of 3000 frames is 50 s at 60 frames a second. It ends the loop if no wave comes, and
    // the checks below then fail instead of the test hanging.
    while (g.Score().wave == 0 && frames < 3000) {
        g.world.Frames(1);
        ++frames;
        elapsed += platform::Time::DeltaTime();
        if (g.Score().wave == 0) {
            EXPECT_FALSE(g.Shown("NextWaveUI"));
            // The indicator drains from 1 to 0 over the 40 s: with 10 s elapsed it must read 1 -
            // 10/40 = 0.75.
            EXPECT_NEAR(spawn.coldDownWave->fillAmount, 1 - spawn.WaveCountdown().elapsed / 40,
                        1e-5);
        }
    }
    // The scene's first frame ran before this count began.
    elapsed += platform::Time::DeltaTime();
    EXPECT_GT(elapsed, 40.0);
    // Taking the last frame off again gives the time one frame earlier, which must not be past 40
    // s. With the check above, this pins the wave to the first frame beyond the limit. The 1e-3
    // absorbs the rounding of some 2400 added frame times.
    EXPECT_LE(elapsed - platform::Time::DeltaTime(), 40.0 + 1e-3);
    EXPECT_EQ(g.TextOf("WaveText"), "Wave: 1");
    EXPECT_TRUE(g.Shown("NextWaveUI"));
    EXPECT_FALSE(spawn.WaveCountdown().running) << "stopped while the wave drops";
    // The period keeps its 40 s while the countdown stands still, so the next wave gets the same
    // wait.
    EXPECT_EQ(spawn.WaveCountdown().length, 40.0f);
}

// Counts the cubes of one drop and the frames until the countdown runs again, then checks that the
// two agree at one cube per second and that the new countdown takes its full 40 s.
TEST(ArcadeWave, ADropOfNCubesRestartsTheCountdownNSecondsLaterAndTheNextWaveFortyAfterThat) {
    GameplayWorld g(Arcade);
    CubeSpawnController& spawn = g.Spawn();
    // Dropped cubes may merge once they land; count each as it arrives in the list.
    std::set<platform::SceneObject*> seen;
    // Cubes on the board before the wave, such as the launch cube, go into the set first so that
    // they are not counted as dropped.
    for (const auto& ref : spawn.BoardCubes()) seen.insert(ref.Get());
    // The first cube drops in the frame the wave falls due.
    g.world.Seconds(40.01);
    ASSERT_EQ(g.Score().wave, 1);
    // The count of frames starts at 1 because the frame that dropped the first cube has already
    // run inside the wait above.
    int n = 0, frames = 1;
    while (!spawn.WaveCountdown().running && frames < 600) {
        // The list is scanned before the next frame is stepped, so the cube that fell during the
        // wait is counted too. An insert that reports a new element marks a cube not met before.
        for (const auto& ref : spawn.BoardCubes())
            if (seen.insert(ref.Get()).second) ++n;
        g.world.Frames(1);
        ++frames;
    }
    EXPECT_GE(n, 1);
    // Three cubes should take about 180 frames, which is 3.0 s. The tolerance of 0.05 s allows
    // three frames either way.
    EXPECT_NEAR(frames / 60.0, n, 0.05) << "n cubes, n seconds";
    // Waits until just short of the 40 s, where the wave must still be 1. The 0.2 s that follow
    // carry the total to 40.1 s and bring wave 2.
    g.world.Seconds(39.9);
    EXPECT_EQ(g.Score().wave, 1);
    g.world.Seconds(0.2);
    EXPECT_EQ(g.Score().wave, 2);
}

// Drop sizes vary from run to run, so each wave number is tried 25 times and the set of sizes seen
// is compared with the whole expected range. Waves 4 and 5 sit on either side of the change; 1 and
// 9 lie further out.
TEST(ArcadeWave, NumberedDropsAreTwoToFourCubesUpToWaveFourThenThreeToFive) {
    GameplayWorld g(Arcade);
    CubeSpawnController& spawn = g.Spawn();
    for (int wave : {1, 4, 5, 9}) {
        SCOPED_TRACE(wave);
        std::set<int> sizes;
        for (int run = 0; run < 25; ++run) {
            // The counter is written directly, so a late wave can be tested without playing the
            // earlier ones.
            g.Score().wave = wave;
            // The loop below takes a running countdown as the end of the drop. If it were still
            // running here, the loop would stop after its first pass.
            spawn.StopWaveCountdown();
            // The size before the drop is the mark down to which the board is cleared after the
            // run.
            const std::size_t before = spawn.BoardCubes().size();
            // Dropped cubes may land and merge before the drop ends: count each as it comes.
            std::set<platform::SceneObject*> seen;
            for (const auto& ref : spawn.BoardCubes()) seen.insert(ref.Get());
            int n = 0;
            spawn.SpawnCubeArcade();
            // The body runs before the condition is tested, so a cube put on the board by the call
            // itself is counted before any frame passes.
            do {
                for (const auto& ref : spawn.BoardCubes()) {
                    // Each cube is examined once, on the first pass that finds it. That also keeps
                    // a value raised by a later merge out of the checks.
                    if (!seen.insert(ref.Get()).second) continue;
                    ++n;
                    const Cube& c = *ref->GetBehaviour<Cube>();
                    EXPECT_EQ(c.type, Cube::Type::NORMAL);
                    EXPECT_FALSE(c.aimLine->ActiveSelf());
                    EXPECT_GE(c.GetValue(), 2);
                }
                g.world.Frames(1);
            } while (!spawn.WaveCountdown().running);
            sizes.insert(n);
            // Clear the board again, so no pile reaches the line.
            while (spawn.BoardCubes().size() > before) {
                // Entries are taken from the back of the list until its old length is reached.
                // Both calls are needed: one hands the object to the pool, the other removes it
                // from the board list, and without the second the loop would not end.
                platform::SceneObject& dropped = *spawn.BoardCubes().back();
                game::Pool_Manager::instance->DesactiveCube(dropped);
                spawn.LeaveBoard(dropped);
            }
        }
        // The sets must be equal, so a size outside the range fails and so does a size that did
        // not turn up in 25 runs.
        const std::set<int> expected = wave <= 4 ? std::set<int>{2, 3, 4} : std::set<int>{3, 4, 5};
        EXPECT_EQ(sizes, expected);
    }
}

// In these modes the countdown reports that it is running, yet its elapsed time stays at 0. The
// running flag alone therefore does not tell that waves are coming.
TEST(ArcadeWave, OutsideArcadeTheCountdownNeverRuns) {
    for (auto mode :
         {game::GameConstants::GAME_MODE::NORMAL, game::GameConstants::GAME_MODE::TOURNAMENT}) {
        GameplayWorld g([mode](platform::PreferenceStore& p) {
            p.Set(game::GamePrefs::GAME_MODE, static_cast<int>(mode));
        });
        EXPECT_TRUE(g.Spawn().WaveCountdown().running);
        // 90 s would cover two full periods of 40 s, so a countdown that did advance would show up
        // as a wave.
        g.world.Seconds(90);
        EXPECT_EQ(g.Spawn().WaveCountdown().elapsed, 0);
        EXPECT_EQ(g.Score().wave, 0);
        EXPECT_FALSE(g.Shown("WaveButton"));
    }
}

TEST(ArcadeWave, AnArcadeGameOnAnEmptyBoardFileStartsWithADrop) {
    testing_support::TempDir dir;
    // The file exists but holds no text, which is a different start from having no file at all.
    board_file_test::WriteFile(dir.File("CubeStorage.json"), "");
    board_file_test::BoardWorld game(dir.Path(), true, Arcade);
    // With cubes falling one second apart, 6 s are enough for the largest drop of four.
    game.world.Seconds(6);
    // The launch cube and two to four dropped cubes; no wave counted, no pattern built.
    const std::size_t n = game.Spawn().BoardCubes().size() - 1;
    // The count is unsigned: on an empty list, 0 - 1 would wrap to a huge number, which the upper
    // bound below catches.
    EXPECT_GE(n, 2u);
    EXPECT_LE(n, 4u);
    EXPECT_EQ(game::ScoreManager::instance->wave, 0);
}

// Counts the coin objects present in the scene, not the player's balance, which the wallet holds.
int Coins(platform::Scene& scene) {
    return static_cast<int>(scene.FindBehaviours<game::CoinManager>().size());
}

// Plays each list of merges in a fresh world and checks how often coins are paid, where they
// appear and how much the balance grows.
TEST(ChainMerge, ThreeMergesWithinFiveSecondsPayOnceAtTheThirdMerge) {
    const struct {
        const char* name;
        // Seconds to wait before each merge. {0, 1, 5} puts the merges at 0, 1 and 6 s, so the
        // third falls outside the five-second window.
        std::vector<double> gaps;
        int payments;
        /// The merge whose place the coins burst from.
        int paidAt;
    } cases[] = {
        {"three quick merges", {0, 1, 1}, 1, 2},
        {"five merges in a chain", {0, 0.5, 0.5, 0.5, 0.5}, 1, 2},
        {"third merge 6 s after the first", {0, 1, 5}, 0, 0},
        {"two merges", {0, 1}, 0, 0},
        // The window is stepped once a frame: the latest of the frame is where it pays.
        {"four merges in one frame", {0, 0, 0, 0}, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld g;
        CubeSpawnController& spawn = g.Spawn();
        // The log is shared between cases, so it is emptied before payments are counted in it.
        platform::Log::Clear();
        const int coinsBefore = game::Wallet::Coins();
        int i = 0;
        // A value no merge position can have, meaning that no burst has been seen yet. Once a real
        // x is stored, later calls leave it alone.
        float burstX = -100;
        // Where the first coins appear, in the frame they do: their toss then carries them a
        // whole step aside.
        const auto lookForBurst = [&] {
            if (burstX < -50 && Coins(g.world.Scene()) > 0)
                burstX = g.world.Scene()
                             .FindBehaviours<game::CoinManager>()
                             .front()
                             ->GetTransform()
                             .Position()
                             .x;
        };
        for (double gap : c.gaps) {
            // Turns the gap into whole frames: 0.5 s gives 30. A gap of 0 runs none, which puts
            // neighbouring merges into the same frame.
            for (long f = std::lround(gap * 60); f > 0; --f) {
                g.world.Frames(1);
                lookForBurst();
            }
            // The merge's index is its x position, so the x of the burst tells which merge paid: a
            // burst near 2 came from the third.
            spawn.ChainMerge({static_cast<float>(i), 1, static_cast<float>(2 * i)});
            ++i;
            lookForBurst();
        }
        // Paying does not reset the count: after five merges with one payment it still reads 5.
        EXPECT_EQ(spawn.ChainMergeCubes(), static_cast<int>(c.gaps.size()));
        g.world.Frames(1);
        lookForBurst();
        EXPECT_EQ(platform::Log::Count("Coin gain"), c.payments);
        if (c.payments) {
            // Merges lie 1 apart in x, so a tolerance of 0.5 allows some scatter and still tells
            // neighbours apart.
            EXPECT_NEAR(burstX, static_cast<float>(c.paidAt), 0.5f);
        }
        // 8 s outlast the five-second window and leave time for a second payment to show, if there
        // were one.
        g.world.Seconds(8);
        EXPECT_EQ(platform::Log::Count("Coin gain"), c.payments) << "never a second payment";
        const int gained = game::Wallet::Coins() - coinsBefore;
        if (c.payments) {
            EXPECT_GE(gained, 5);
            EXPECT_LE(gained, 20);
        } else {
            EXPECT_EQ(gained, 0);
        }
    }
}

// Two merges, a release and two more merges must not add up to a paying chain. The count has to
// return to 0 when the launch cube is let go.
TEST(ChainMerge, AReleaseStartsANewCount) {
    GameplayWorld g;
    CubeSpawnController& spawn = g.Spawn();
    spawn.ChainMerge({});
    spawn.ChainMerge({});
    Cube* launch = g.LaunchCube();
    const platform::Vec3 s =
        platform::Camera::Main()->WorldToScreenPoint(launch->GetTransform().Position());
    // The touch begins and ends on the launch cube's own screen position, so the cube is picked up
    // and released without being dragged.
    g.world.Touch(platform::TouchPhase::Began, {s.x, s.y});
    g.world.Touch(platform::TouchPhase::Ended, {s.x, s.y});
    EXPECT_EQ(spawn.ChainMergeCubes(), 0);
    // Waiting longer than the five-second window keeps the first two merges from counting towards
    // the new chain.
    g.world.Seconds(6);
    platform::Log::Clear();
    spawn.ChainMerge({});
    spawn.ChainMerge({});
    spawn.ChainMerge({});
    g.world.Frames(1);
    EXPECT_EQ(platform::Log::Count("Coin gain"), 1) << "the new chain pays on its own";
}

TEST(CoinPickUp, ACoinThatLandsFliesToTheCounterShrinksAndIsRemovedOnce) {
    GameplayWorld g;
    g.Score().UICoin({0, 1, 2});
    const auto made = g.world.Scene().FindBehaviours<game::CoinManager>();
    ASSERT_FALSE(made.empty());
    // These references turn false once their coin is gone, so they can still be tested after the
    // removal, when plain pointers would dangle.
    std::vector<platform::ObjectRef<game::CoinManager>> coins(made.begin(), made.end());
    // Each falls, lands, waits, then flies off towards the counter, shrinking.
    std::vector<bool> flew(coins.size(), false);
    const platform::Vec3 store = g.world.Scene().Find("PositionStore")->GetTransform().Position();
    // 180 frames are 3 s, within which every coin must have been seen in flight at least once.
    for (int f = 0; f < 180; ++f) {
        g.world.Frames(1);
        for (std::size_t i = 0; i < coins.size(); ++i)
            if (coins[i] && platform::Tween::IsTweening(coins[i]->Object())) {
                flew[i] = true;
                EXPECT_LT(coins[i]->GetTransform().LocalScale().x, 1.0f);
            }
    }
    for (bool f : flew) EXPECT_TRUE(f) << "a coin did not fly";
    (void)store;
    g.world.Seconds(3);
    for (const auto& c : coins) EXPECT_FALSE(c) << "a coin stayed";
    EXPECT_EQ(Coins(g.world.Scene()), 0);
    // The object the coins fly to must survive their removal.
    EXPECT_NE(g.world.Scene().Find("PositionStore"), nullptr);
}

TEST(CoinPickUp, OnlyTheFloorOrACubeSendsACoinOnItsWay) {
    GameplayWorld g;
    // A start height of 30 keeps the coin well above the floor for the half second tested, so a
    // real landing cannot start the flight.
    g.Score().UICoin({0, 30, 2});
    game::CoinManager& coin = *g.world.Scene().FindBehaviours<game::CoinManager>().front();
    platform::SceneObject& other = g.world.Scene().CreateObject("Untagged");
    // The collision is reported by a direct call, with an object that is neither floor nor cube.
    coin.OnCollisionEnter({platform::ObjectRef<platform::SceneObject>(other), 1, {}});
    g.world.Frames(30);
    EXPECT_FALSE(platform::Tween::IsTweening(coin.Object()));
    // Removed once, however often the end is reported.
    platform::ObjectRef<game::CoinManager> ref(coin);
    coin.PostTweenEvent();
    coin.PostTweenEvent();
    // The second report must do no harm while the coin is on its way out. The reference is checked
    // after one more frame, so removal need not happen inside the call.
    g.world.Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
