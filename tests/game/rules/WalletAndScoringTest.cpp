// The wallet and the scoring on their own: an engine context with a real preference file and no
// scene built, no window and no physics world.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/rules/GamePrefs.h"
#include "game/rules/Scoring.h"
#include "game/rules/Wallet.h"
#include "platform/engine/EngineContext.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Wallet;
using GAME_MODE = game::GameConstants::GAME_MODE;
using PowerUp = Wallet::PowerUp;

/// A preference file in a fresh folder, open in the running context; Reopen closes it and opens
/// it again, as the next launch would.
class Rules : public testing::Test {
protected:
    Rules() { Reopen(); }

    void Reopen() {
        // The context is detached first, so that it does not hold a pointer to a store that is
        // being destroyed. The old store is then closed before the same folder is opened again, so
        // what is read afterwards comes from the file.
        context_.Provide<platform::PreferenceStore>(nullptr);
        store_.reset();
        store_ = platform::SqlitePreferenceStore::Open(dir_.Path());
        // The context gets a plain pointer, while store_ keeps the ownership.
        context_.Provide<platform::PreferenceStore>(store_.get());
    }

private:
    static platform::ContextSettings Settings(const std::string& dataDir) {
        platform::ContextSettings settings;
        settings.dataDir = dataDir;
        return settings;
    }

    // The order of the members matters: the folder must exist before context_ is initialised from
    // its path, and it is destroyed after the members that use it.
    testing_support::TempDir dir_;
    platform::EngineContext context_{Settings(dir_.Path())};
    std::unique_ptr<platform::PreferenceStore> store_;
};

TEST_F(Rules, TheWalletKeepsCoinsAndCountsInTheStoreAcrossLaunches) {
    EXPECT_EQ(Wallet::Coins(), 1000) << "a new player starts with 1000 coins";
    EXPECT_EQ(Wallet::Count(PowerUp::BOMB), 0);
    Wallet::SetCoins(0);
    // The starting stock is 2 tornados, 3 bombs and 3 hearts, which gives 2 + 5 = 7 and 3 - 1 = 2
    // below. It leaves the coins alone, so the 0 set before it survives.
    Wallet::SetStartingStock();
    EXPECT_EQ(Wallet::AddCount(PowerUp::TORNADO, 5), 7);
    EXPECT_EQ(Wallet::AddCount(PowerUp::BOMB, -1), 2);

    Reopen();
    EXPECT_EQ(Wallet::Coins(), 0) << "0 coins is a value, not an absent key";
    EXPECT_EQ(Wallet::Count(PowerUp::BOMB), 2);
    EXPECT_EQ(Wallet::Count(PowerUp::HEART), 3);
    EXPECT_EQ(Wallet::Count(PowerUp::TORNADO), 7);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::GamePrefs::COUNTER_HEARTH, -1), 3)
        << "the counts live under the keys the saved preferences already use";
}

TEST_F(Rules, ACountStaysWithinItsRangeHoweverOftenItIsPaid) {
    // One below the limit, so adding 3 would overflow and must stop at INT_MAX. The second payment
    // starts from the limit itself.
    Wallet::SetCount(PowerUp::HEART, INT_MAX - 1);
    EXPECT_EQ(Wallet::AddCount(PowerUp::HEART, 3), INT_MAX);
    EXPECT_EQ(Wallet::AddCount(PowerUp::HEART, 3), INT_MAX);
    Wallet::SetCount(PowerUp::BOMB, INT_MIN + 1);
    // Counts are not held at zero: the lower stop is INT_MIN.
    EXPECT_EQ(Wallet::AddCount(PowerUp::BOMB, -3), INT_MIN);
}

TEST(Scoring, TotalsStopAtTheEndsOfTheirRange) {
    struct Case {
        int a, b, sum;
    };
    // The cases cover a plain sum, both limits and a sum of mixed signs, which cannot overflow.
    for (const Case c :
         {Case{2, 4, 6}, Case{INT_MAX - 1, 4, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX},
          Case{INT_MIN + 1, -4, INT_MIN}, Case{-3, 3, 0}})
        EXPECT_EQ(game::scoring::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(Rules, EachModeKeepsItsOwnBestAndOnlyABetterScoreReplacesIt) {
    using game::scoring::KeepBest;
    // KeepBest returns the score when it becomes the new best and nullopt when nothing is
    // replaced, so a caller can tell whether a label needs updating.
    EXPECT_EQ(KeepBest(GAME_MODE::NORMAL, 64), 64);
    EXPECT_EQ(KeepBest(GAME_MODE::NORMAL, 64), std::nullopt) << "an equal score is no new best";
    EXPECT_EQ(KeepBest(GAME_MODE::NORMAL, 32), std::nullopt);
    // 16 is below the 64 already kept for the normal mode, so it counts as a best only if the
    // modes are compared separately.
    EXPECT_EQ(KeepBest(GAME_MODE::ARCADE, 16), 16) << "the arcade best is a best of its own";
    EXPECT_EQ(KeepBest(GAME_MODE::TOURNAMENT, 8), 8);
    EXPECT_EQ(KeepBest(static_cast<GAME_MODE>(7), 1000), std::nullopt)
        << "a stored mode the game does not know keeps no best";

    // Reads the bests from the reopened file, which shows that KeepBest stored them and that the
    // lower 32 did not overwrite 64.
    Reopen();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::GamePrefs::HIGHSCORE, 0), 64);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::GamePrefs::HIGHSCORE_ARCADE, 0), 16);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::GamePrefs::HIGHSCORE_TOURNAMENT, 0), 8);
    EXPECT_EQ(game::scoring::BestLineOf(GAME_MODE::ARCADE)->label, std::string("Best Arcade: "));
}

}  // namespace
