// Shared rules: what an empty store reads as, flags in integers, the random properties, and the
// tuning values that outlive scenes but not the process.
#include <gtest/gtest.h>

#include <set>

#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/TournamentState.h"
#include "game/rules/Wallet.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "tests/support/TestWorld.h"

using namespace game;
using platform::PlayerPrefs;
using testing_support::TestWorld;

TEST(GameConstants, AFreshInstallationReadsTheDefaults) {
    TestWorld world;
    // 1000 comes from the default and not from the store, as the missing key at the end of the
    // test confirms.
    EXPECT_EQ(Wallet::Coins(), 1000);
    EXPECT_EQ(GameConstants::gameMode(), GameConstants::GAME_MODE::NORMAL);
    EXPECT_FALSE(TournamentState::Joined());
    EXPECT_FALSE(TournamentState::Finished());
    // The two flags are read with opposite fallbacks, so each result must be the fallback passed
    // in and not a fixed value.
    EXPECT_TRUE(GamePrefs::GetBool(GamePrefs::FIRST_TIME, true));
    EXPECT_FALSE(GamePrefs::GetBool(GamePrefs::CHEESE_SKIN, false));
    // Reading a default never writes it.
    EXPECT_FALSE(PlayerPrefs::HasKey(GamePrefs::COINS));
}

TEST(GameConstants, PersistedPropertiesWriteTheirKeysAtOnce) {
    TestWorld world;
    Wallet::SetCoins(0);
    GameConstants::gameMode(GameConstants::GAME_MODE::TOURNAMENT);
    TournamentState::SetJoined(true);
    TournamentState::SetFinished(true);
    // The keys are spelled out here instead of using the constants, so renaming a key, which would
    // lose saved values, fails the test. The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_EQ(Wallet::Coins(), 0) << "0 coins is a value, not an absent key";
    // The mode is stored as its enum number, so reordering GAME_MODE would change the meaning of
    // saved values.
    EXPECT_EQ(PlayerPrefs::GetInt("game_mode", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("tournament_start", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("tournament_finish", -1), 1);
    TournamentState::SetJoined(false);
    EXPECT_EQ(PlayerPrefs::GetInt("tournament_start", -1), 0);

    // Stored values are not validated; readers test them.
    PlayerPrefs::SetInt("game_mode", 7);
    // 7 comes back unchanged through the enum, so code that switches on the mode has to cope with
    // values outside the named ones.
    EXPECT_EQ(static_cast<int>(GameConstants::gameMode()), 7);
}

TEST(GamePrefs, AnyNonZeroIntegerIsTrueAndFalseStoresZero) {
    TestWorld world;
    struct Case {
        int stored;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt(GamePrefs::SOUND, c.stored);
        // The fallback is the opposite of the expected result, so a read that ignored the stored
        // value would fail.
        EXPECT_EQ(GamePrefs::GetBool(GamePrefs::SOUND, !c.expected), c.expected) << c.stored;
    }
    GamePrefs::SetBool(GamePrefs::AUDIO_MUSIC, false);
    // False is written as 0 and does not remove the key. Otherwise a flag whose fallback is true
    // could not be switched off.
    EXPECT_TRUE(PlayerPrefs::HasKey(GamePrefs::AUDIO_MUSIC));
    EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::AUDIO_MUSIC, -1), 0);
    GamePrefs::SetBool(GamePrefs::AUDIO_MUSIC, true);
    EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::AUDIO_MUSIC, -1), 1);
}

TEST(GameConstants, RandomPropertiesDrawAFreshValueInTheirRange) {
    TestWorld world;
    std::set<float> torques;
    // Both start at the opposite end of the range, so the draws pull them outwards: lowest falls
    // from 1 and highest rises from 0.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        float torque = GameConstants::DrawTornadoTorque();
        ASSERT_GE(torque, 200.0f);
        ASSERT_LE(torque, 299.0f) << "300 is excluded";
        // The torque is a float but holds a whole number, which leaves exactly 100 possible values
        // from 200 to 299.
        ASSERT_EQ(torque, static_cast<float>(static_cast<int>(torque)));
        torques.insert(torque);
        float wait = GameConstants::DrawAdvertisingLoadSeconds();
        ASSERT_GE(wait, 0.5f);
        ASSERT_LE(wait, 1.0f);
        lowest = std::min(lowest, wait);
        highest = std::max(highest, wait);
    }
    // With 5000 even draws over 100 values, about 50 fall on each, so missing one is practically
    // impossible. The same number of draws also brings the waits within 0.01 of both ends.
    EXPECT_EQ(torques.size(), 100u);
    EXPECT_LT(lowest, 0.51f);
    EXPECT_GT(highest, 0.99f);
}

TEST(GameConstants, TuningChangesOutliveScenesButNotTheProcess) {
    TestWorld world;
    world.Load("Main", [](platform::Scene&) {});
    struct Tuning {
        float forward, up, push, pushDelay;
        // Exact float comparison is fine here because the values are only copied and not computed
        // again between two reads.
        bool operator==(const Tuning&) const = default;
    };
    auto read = [] {
        return Tuning{GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE,
                      GameConstants::UP_FORCE_STRENGTH_FOR_CUBE,
                      GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE, GameConstants::TIME_TO_PUSH};
    };
    const Tuning atLaunch = read();
    // Each value gets a change of its own, so a mix-up between two of them would also show.
    GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE += 1;
    GameConstants::UP_FORCE_STRENGTH_FOR_CUBE += 2;
    GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE += 3;
    GameConstants::TIME_TO_PUSH += 0.1f;
    const Tuning tuned = read();
    // Leaves the scene and comes back, so both a different scene and a rebuilt one are covered.
    world.Load("Start", [](platform::Scene&) {});
    world.Load("Main");
    EXPECT_TRUE(read() == tuned) << "a scene change undid a tuning change";

    // What the next launch starts from: every value, not only the ones a test happens to touch.
    GameConstants::ResetTuning();
    EXPECT_TRUE(read() == atLaunch) << "a tuning value outlived the reset";
}

TEST(GameConstants, StoredValuesSurviveARestartOfTheGame) {
    // Declared outside both launches, so the folder and its preference file outlive the first
    // world.
    testing_support::TempDir data;
    auto launch = [&] {
        TestWorld::Options options;
        options.dataDir = data.Path();
        options.prefs = platform::SqlitePreferenceStore::Open(data.Path());
        return std::make_unique<TestWorld>(std::move(options));
    };
    {
        // The inner scope destroys the first world, and the store it owns, before the second
        // launch opens the same folder.
        auto world = launch();
        Wallet::SetCoins(1234);
        GameConstants::gameMode(GameConstants::GAME_MODE::ARCADE);
        GamePrefs::SetBool(GamePrefs::FIRST_TIME, false);
        // The trailing space makes this a different key from the next one. Both are stored with
        // different values to show that keys are neither trimmed nor merged.
        PlayerPrefs::SetInt("broken_heart_counter ", 3);
        PlayerPrefs::SetInt("broken_heart_counter", 9);
    }
    auto world = launch();
    EXPECT_EQ(Wallet::Coins(), 1234);
    EXPECT_EQ(GameConstants::gameMode(), GameConstants::GAME_MODE::ARCADE);
    EXPECT_FALSE(GamePrefs::GetBool(GamePrefs::FIRST_TIME, true));
    EXPECT_EQ(PlayerPrefs::GetInt("broken_heart_counter ", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("broken_heart_counter", 0), 9);
}
