// One game's flow: the power-up stock at set-up, game over and its panel, and the ways out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/services/PublisherReport.h"
#include "platform/runtime/Engine.h"
#include "tests/game/play/GameplayWorld.h"

namespace {

using game::GamePrefs;
using GAME_MODE = game::GameConstants::GAME_MODE;
using testing_support::GameplayWorld;

// Each row builds its own world, so one row's preferences and singletons are not the setup for the
// next. The three counts are checked both through the wallet and on the button labels.
TEST(PowerUpStock, AFreshBoardResetsItAndAResumedBoardKeepsIt) {
    const struct {
        const char* name;
        // An empty optional leaves the key unwritten, which is not the same as storing 0: with no
        // first-time key the board is fresh and gets 3, 3, 2, while a stored 0 resumes the board
        // and leaves unstored counters at 0.
        std::optional<int> firstTime;
        std::optional<int> stored;
        int bombs, hearts, tornadoes;
    } cases[] = {
        {"first run", std::nullopt, std::nullopt, 3, 3, 2},
        {"after a restart", 1, 9, 3, 3, 2},
        {"resumed board", 0, 5, 5, 5, 5},
        {"resumed, never stored", 0, std::nullopt, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences must go in through this callback, because the constructor loads the
        // scene and runs its first frame; values set afterwards would miss the set-up being
        // tested.
        GameplayWorld g([&c](platform::PreferenceStore& prefs) {
            if (c.firstTime) prefs.Set(GamePrefs::FIRST_TIME, *c.firstTime);
            // One value fills all three counters, so the 9 of the restart row must be overwritten
            // in each, and the 5 of the resumed row must survive in each.
            if (c.stored)
                for (const char* k : {GamePrefs::COUNTER_BOMB, GamePrefs::COUNTER_HEARTH,
                                      GamePrefs::COUNTER_TORNADO})
                    prefs.Set(k, *c.stored);
            prefs.Set(GamePrefs::ONE_TIME_RATE, 0);
        });
        EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::BOMB), c.bombs);
        EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::HEART), c.hearts);
        EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::TORNADO), c.tornadoes);
        EXPECT_EQ(g.TextOf("BombButtonCountText"), std::to_string(c.bombs));
        EXPECT_EQ(g.TextOf("HeartButtonCountText"), std::to_string(c.hearts));
        EXPECT_EQ(g.TextOf("TornadoButtonCountText"), std::to_string(c.tornadoes));
        // Three bombs marks the fresh rows, as the resumed ones expect 5 and 0. A new resumed row
        // expecting 3 would be taken for a fresh one here.
        const bool fresh = c.bombs == 3;
        if (fresh) {
            // The default of -1 tells a missing key from a stored count, so the fresh stock has to
            // reach the preferences and not just the wallet.
            EXPECT_EQ(g.Prefs().GetInt(GamePrefs::COUNTER_BOMB, -1), 3);
            EXPECT_EQ(g.Prefs().GetInt(GamePrefs::COUNTER_TORNADO, -1), 2);
        }
        // Seeded with 0 above, so a 1 can only come from the fresh set-up.
        EXPECT_EQ(g.Prefs().GetInt(GamePrefs::ONE_TIME_RATE, -1), fresh ? 1 : 0);
        // The board has been decided, so the next start resumes it.
        EXPECT_EQ(g.Prefs().GetInt(GamePrefs::FIRST_TIME, -1), 0);
    }
}

// A new best must be strictly higher: 256 against 100 changes the heading and the stored value,
// while 300 against 300 changes neither. The achieved flag only picks the success or failure
// object; 100 against 500 keeps the plain heading even with the final cube.
TEST(GameOver, PanelShowsThisGamesScoreThenTheHeadingAndTheStoredBest) {
    const struct {
        const char* name;
        GAME_MODE mode;
        std::optional<int> storedBest;
        int score;
        bool achieved;
        const char* heading;
        const char* best;
    } cases[] = {
        {"nothing stored, nothing scored", GAME_MODE::NORMAL, std::nullopt, 0, false, "HIGH SCORE",
         "0"},
        {"arcade beats the normal best", GAME_MODE::ARCADE, 100, 256, false, "NEW HIGH SCORE",
         "256"},
        {"below the best, final cube", GAME_MODE::NORMAL, 500, 100, true, "HIGH SCORE", "500"},
        {"equal to the best", GAME_MODE::NORMAL, 300, 300, false, "HIGH SCORE", "300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld g([&c](platform::PreferenceStore& prefs) {
            prefs.Set(GamePrefs::GAME_MODE, static_cast<int>(c.mode));
            if (c.storedBest) prefs.Set(GamePrefs::HIGHSCORE, *c.storedBest);
        });
        EXPECT_FALSE(g.Shown("GameOverPanel"));
        g.world.Seconds(1.5);
        g.Score().score = c.score;
        g.Gameplay().SetGameOver(c.achieved);

        EXPECT_TRUE(g.Gameplay().isGameOver);
        EXPECT_TRUE(g.Shown("GameOverPanel"));
        EXPECT_EQ(g.Shown("SuccessObject"), c.achieved);
        EXPECT_EQ(g.Shown("FailedObject"), !c.achieved);
        EXPECT_EQ(g.TextOf("GameScoreText"), std::to_string(c.score));
        EXPECT_EQ(g.TextOf("NewHighScoreText"), c.heading);
        EXPECT_EQ(g.TextOf("HighScoreText"), c.best);
        EXPECT_EQ(std::to_string(g.Prefs().GetInt(GamePrefs::HIGHSCORE, 0)), c.best);
        // An assertion that stops the test, since the next lines index the first report. The list
        // must hold one report in each row, so earlier rows may not leave theirs behind.
        ASSERT_EQ(game::PublisherReport::Reports().size(), 1u);
        EXPECT_FALSE(game::PublisherReport::Reports()[0].levelComplete);
        EXPECT_EQ(game::PublisherReport::Reports()[0].score, static_cast<float>(c.score));

        // The timer stops and no new launch cube comes.
        const std::string shown = g.TextOf("TimerText");
        game::Cube* waiting = g.LaunchCube();
        // Asks for a cube outright, so the unchanged launch cube two seconds later shows the
        // request was refused, not merely that none was made.
        g.Spawn().InvokeSpawnCube();
        g.world.Seconds(2);
        EXPECT_EQ(g.TextOf("TimerText"), shown);
        EXPECT_EQ(g.LaunchCube(), waiting);
    }
}

// Starts as a resumed board with no bombs, so the 3 bombs at the end can only come from a fresh
// set-up.
TEST(Restart, ReloadsMainWithAFreshBoardAndStock) {
    GameplayWorld g([](platform::PreferenceStore& prefs) {
        prefs.Set(GamePrefs::FIRST_TIME, 0);
        prefs.Set(GamePrefs::COUNTER_BOMB, 0);
    });
    ASSERT_EQ(game::Wallet::Count(game::Wallet::PowerUp::BOMB), 0);
    g.world.Seconds(2);
    g.Score().AddScore(64);
    g.Gameplay().SetGameOver(false);
    // A reference that turns false when its object is destroyed; a raw pointer would dangle after
    // the reload.
    const platform::ObjectRef<game::GameplayManager> before = game::GameplayManager::instance;

    ASSERT_TRUE(g.Click(scenes::hud::RESTART_BUTTON));
    // The click writes 1 before the scene reloads. The new scene reads it, builds a fresh board
    // and puts 0 back, which the later check sees.
    EXPECT_EQ(g.Prefs().GetInt(GamePrefs::FIRST_TIME, -1), 1);
    g.world.Seconds(1.5);

    EXPECT_FALSE(before);  // the old scene is gone
    ASSERT_TRUE(game::GameplayManager::instance);
    EXPECT_EQ(g.world.Scene().Name(), "Main");
    EXPECT_FALSE(g.Gameplay().isGameOver);
    EXPECT_FALSE(g.Shown("GameOverPanel"));
    EXPECT_EQ(game::Wallet::Count(game::Wallet::PowerUp::BOMB), 3);
    EXPECT_EQ(g.Score().score, 0);
    EXPECT_EQ(g.Spawn().PlayfieldValues(), (std::vector<int>{2}));
    EXPECT_EQ(g.Prefs().GetInt(GamePrefs::FIRST_TIME, -1), 0);
    EXPECT_NE(g.LaunchCube(), nullptr);
}

// Unlike a restart, the scene and its managers stay, so the references taken here remain valid
// throughout; only the field object is replaced.
TEST(NewField, ReplacesTheFieldOnceAndKeepsTimeAndValues) {
    GameplayWorld g;
    game::GameplayManager& gm = g.Gameplay();
    game::CubeSpawnController& spawn = g.Spawn();
    g.world.Seconds(3);
    spawn.AddValue(64);
    g.Score().AddScore(64);
    gm.SetGameOver(false);
    platform::SceneObject* oldField = gm.actualField.Get();
    ASSERT_NE(oldField, nullptr);
    // Read after game over, when the timer stands still, so it is the exact time the new game must
    // count on from.
    const std::string timeAtEnd = g.TextOf("TimerText");
    const game::Cube* oldLaunch = g.LaunchCube();

    ASSERT_TRUE(g.Click(scenes::hud::NEW_FIELD_BUTTON));
    EXPECT_FALSE(gm.isGameOver);
    EXPECT_FALSE(g.Shown("GameOverPanel"));
    EXPECT_EQ(g.Score().score, 0);
    // The new field exists as soon as the click returns, beside the old one that is still leaving.
    EXPECT_EQ(g.FieldCount(), 2u);
    // A second request while the field slides away is ignored.
    gm.OnClickSpawnField();
    g.world.Frames(1);
    EXPECT_EQ(g.FieldCount(), 2u);

    g.world.Seconds(3);
    EXPECT_EQ(g.FieldCount(), 1u);
    EXPECT_FALSE(gm.IsChangingField());
    platform::SceneObject* field = gm.actualField.Get();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field, oldField);
    // The spawn point and game-over line must be rewired to the new field's own children, because
    // the old field's are gone with it.
    EXPECT_EQ(spawn.cubeSpawnPoint.Get(), field->FindChild("CUBE_SPAWN_POINT"));
    EXPECT_EQ(gm.lineGameOver.Get(), field->FindChild("GAMEOVER_LINE"));
    EXPECT_EQ(field->GetBehaviourInChildren<game::GameoverLine>(true)->GameplayManagerRef.Get(),
              &gm);
    // The old board went back to the pool; the new game has its own launch cube.
    ASSERT_EQ(spawn.BoardCubes().size(), 1u);
    EXPECT_EQ(spawn.BoardCubes()[0].Get(), spawn.TempCube().Get());
    EXPECT_NE(g.LaunchCube(), nullptr);
    EXPECT_FALSE(oldLaunch->Object().ActiveSelf());
    EXPECT_EQ(spawn.PlayfieldValues(), (std::vector<int>{2, 64}));
    EXPECT_TRUE(g.Timer().IsTimerOngoing());
    // This compares strings character by character, so it relies on later times also sorting later
    // as text.
    EXPECT_GT(g.TextOf("TimerText"), timeAtEnd);  // counting on from where it stopped

    // Another field can be asked for once this one is in place.
    gm.OnClickSpawnField();
    EXPECT_EQ(g.FieldCount(), 2u);
}

TEST(Home, GoesToTheStartSceneBehindAFade) {
    for (const char* button : {scenes::hud::HOME_BUTTON, scenes::hud::HUD_HOME_BUTTON}) {
        SCOPED_TRACE(button);
        GameplayWorld g;
        // Click returns false for a hidden button, so this one needs the game over first, while
        // the HUD button is pressed during play. The std::string makes the comparison one of text,
        // not of pointers.
        if (std::string(button) == scenes::hud::HOME_BUTTON) g.Gameplay().SetGameOver(false);
        ASSERT_TRUE(g.Click(button));
        EXPECT_EQ(g.world.Scene().Name(), "Main");  // the fade covers the screen first
        g.world.Seconds(1.5);
        EXPECT_EQ(g.world.Scene().Name(), "Start");
        EXPECT_FALSE(game::GameplayManager::instance);
    }
}

TEST(Quit, ClosesTheApplication) {
    GameplayWorld g;
    g.Gameplay().SetGameOver(false);
    ASSERT_TRUE(g.Click(scenes::hud::QUIT_BUTTON));
    // The click only raises a request on the engine, so the test carries on and can read it.
    EXPECT_TRUE(g.world.Engine().QuitRequested());
}

}  // namespace
