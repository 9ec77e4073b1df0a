// Score, best scores by mode, the coin total and its count-up label.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "game/play/ScoreManager.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/TextLabel.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GamePrefs;
using game::ScoreManager;
using GAME_MODE = game::GameConstants::GAME_MODE;
using testing_support::TestWorld;

constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();

/// A score manager with its labels and nothing else.
struct ScoreScene {
    // The scene is built inside Load, and each label is wired to the manager in the same callback
    // that creates it, so the manager has its references by the time the scene runs.
    explicit ScoreScene(TestWorld& world) {
        world.Load("Score", [this](platform::Scene& s) {
            auto& score = s.CreateObject("ScoreManager").AddBehaviour<ScoreManager>();
            score.scoreText = Label(s, "ScoreText");
            score.higScoreText = Label(s, "BestText");
            score.waveText = Label(s, "WaveText");
            score.coinCounterText = Label(s, "CoinCounterText");
            score.gainCoinText = Label(s, "GainCoinText");
            auto& pop = s.CreateObject("CoinCounter").AddBehaviour<game::GenericButtonTween>();
            pop.tweenType = game::TweenType::Scale;
            pop.from = 0.75f;
            pop.to = 1;
            pop.duration = 0.35f;
            // One pass of 0.35 seconds ends the pop at scale 1, which the coin test checks once
            // the payment has been shown.
            pop.loopCount = 1;
            pop.restart = true;
            score.coinPop = pop;
        });
        // Read after Load, because the manager that instance refers to is created by the callback
        // above.
        manager = ScoreManager::instance.Get();
    }
    static platform::Text& Label(platform::Scene& s, const char* name) {
        auto& t = s.CreateObject(name).AddBehaviour<platform::Text>();
        // A text that no test expects, so a label still holding it shows that the manager did not
        // write it.
        t.text = "unset";
        return t;
    }
    ScoreManager& operator*() const { return *manager; }
    ScoreManager* operator->() const { return manager; }
    ScoreManager* manager = nullptr;
};

TEST(BestScore, FollowsTheScoreUpwardsUnderTheModesOwnKey) {
    const struct {
        GAME_MODE mode;
        const char* key;
        const char* prefix;
    } cases[] = {
        {GAME_MODE::NORMAL, GamePrefs::HIGHSCORE, "Best: "},
        {GAME_MODE::ARCADE, GamePrefs::HIGHSCORE_ARCADE, "Best Arcade: "},
        {GAME_MODE::TOURNAMENT, GamePrefs::HIGHSCORE_TOURNAMENT, "Tournament: "},
    };
    const char* keys[] = {GamePrefs::HIGHSCORE, GamePrefs::HIGHSCORE_ARCADE,
                          GamePrefs::HIGHSCORE_TOURNAMENT};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        TestWorld world;
        platform::PreferenceStore& prefs = world.Engine().GetPrefs();
        // Each key starts with the same odd value and then the mode's own key is overwritten with
        // 100. The order matters: seeding last would wipe out the 100. A read or write under
        // another mode's key then shows up as 7777, or as a changed 7777.
        for (const char* k : keys) prefs.Set(k, 7777);
        prefs.Set(c.key, 100);
        // The mode has to be set before the scene is built, because the best label is checked
        // straight after the build, with no score added yet.
        game::GameConstants::gameMode(c.mode);
        ScoreScene score(world);
        EXPECT_EQ(score->higScoreText->text, std::string(c.prefix) + "100");

        // 96 stays below the stored 100, so only the score label may change.
        score->AddScore(96);
        EXPECT_EQ(score->scoreText->text, "96");
        EXPECT_EQ(prefs.GetInt(c.key, 0), 100);
        EXPECT_EQ(score->higScoreText->text, std::string(c.prefix) + "100");

        // 96 + 16 = 112 passes 100, so the stored best and its label both move, without a frame
        // being run in between.
        score->AddScore(16);
        EXPECT_EQ(prefs.GetInt(c.key, 0), 112);
        EXPECT_EQ(score->higScoreText->text, std::string(c.prefix) + "112");
        for (const char* k : keys) {
            if (std::string(k) == c.key) continue;
            EXPECT_EQ(prefs.GetInt(k, 0), 7777) << k;
        }

        // A field change lowers the score, never the best.
        score->ResetScore();
        // The label reads 4 and not 116, so the reset took the score back to 0 while the stored
        // best stayed at 112.
        score->AddScore(4);
        EXPECT_EQ(score->scoreText->text, "4");
        EXPECT_EQ(prefs.GetInt(c.key, 0), 112);
    }
}

TEST(Score, SaturatesAtTheLargestIntegerInsteadOfWrapping) {
    TestWorld world;
    ScoreScene score(world);
    score->AddScore(INT_MAX_VALUE - 10);
    // Only 10 is left before the limit, so a plain signed addition would overflow here. The score
    // must stop at the limit, and the best written to the store must be that same stopped value.
    score->AddScore(1073741824);
    EXPECT_EQ(score->score, INT_MAX_VALUE);
    EXPECT_EQ(score->scoreText->text, "2147483647");
    EXPECT_EQ(world.Engine().GetPrefs().GetInt(GamePrefs::HIGHSCORE, 0), INT_MAX_VALUE);
    // A score already at the limit takes further points without moving.
    score->AddScore(2);
    EXPECT_EQ(score->score, INT_MAX_VALUE);
}

TEST(Score, AMergesFloatingNumberReadsAsAGain) {
    TestWorld world;
    ScoreScene score(world);
    auto points = std::make_shared<platform::Template>();
    points->name = "PointsText";
    // The template gives the spawned object a TextLabel, which is where UIScore's text is looked
    // for below. Its name is what Find searches for.
    points->build = [](platform::SceneObject& o, const platform::Template&) {
        o.AddBehaviour<platform::TextLabel>();
    };
    score->pointsText = points;
    platform::SceneObject& cube = world.Scene().CreateObject("Cube");
    cube.GetTransform().SetPosition({1, 2, 3});
    // The number is expected at the cube's own position, with a plus sign in front of the points.
    score->UIScore(cube.GetTransform(), 64);
    const platform::SceneObject* shown = world.Scene().Find("PointsText");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetBehaviour<platform::TextLabel>()->text, "+64");
    EXPECT_EQ(shown->GetTransform().Position(), (platform::Vec3{1, 2, 3}));
}

TEST(Coins, AChainPaymentIsCreditedTwoSecondsLater) {
    TestWorld world;
    ScoreScene score(world);
    EXPECT_EQ(score->coinCounterText->text, "1000");  // a new player's coins
    EXPECT_FALSE(score->gainCoinText->Object().ActiveSelf());

    score->UICoin({0, 1, 5});
    // 1.9 seconds and then 0.2 more put the two checks on either side of the two-second delay. At
    // the first one the wallet must still be untouched.
    world.Seconds(1.9);
    EXPECT_EQ(game::Wallet::Coins(), 1000);
    EXPECT_FALSE(score->coinPop->IsPlaying()) << "the counter pops when the coins come, not before";
    world.Seconds(0.2);
    const int coins = game::Wallet::Coins();
    // The payment has no fixed size here: a gain of 5 to 20 coins passes. Both labels are
    // therefore compared with the total that was actually credited, not with a constant.
    EXPECT_GE(coins, 1005);
    EXPECT_LE(coins, 1020);
    EXPECT_EQ(score->coinCounterText->text, std::to_string(coins));
    EXPECT_EQ(score->gainCoinText->text, "+" + std::to_string(coins - 1000));
    EXPECT_TRUE(score->gainCoinText->Object().ActiveSelf());
    EXPECT_TRUE(score->coinPop->IsPlaying());
    // Two more seconds are enough for the gain label to be switched off again and for the
    // 0.35-second pop to finish at full scale.
    world.Seconds(2.0);
    EXPECT_FALSE(score->gainCoinText->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(score->coinPop->Object().GetTransform().LocalScale().x, 1);

    // A tournament payment's count-up pops it as it starts.
    score->CountUpCoins(1000, 2000);
    EXPECT_TRUE(score->coinPop->IsPlaying());
}

TEST(Coins, TotalSaturatesAtTheLargestInteger) {
    TestWorld world;
    // Room is left for 3 coins, while a payment brings at least 5, as the test above bounds it, so
    // the total must stop at the limit.
    world.Engine().GetPrefs().Set(GamePrefs::COINS, INT_MAX_VALUE - 3);
    ScoreScene score(world);
    score->UICoin({0, 1, 5});
    world.Seconds(2.1);
    EXPECT_EQ(game::Wallet::Coins(), INT_MAX_VALUE);
    EXPECT_EQ(score->coinCounterText->text, "2147483647");
}

// The label shows amount + restAmount * curve value, for instance 1000 + 2000 * 0.5 = 2000. The
// case with curve -1 comes to -100 and still shows 0.
TEST(CoinCountUp, LabelShowsWholeCoinsAndZeroForNothing) {
    const struct {
        float amount, rest, curveValue;
        const char* label;
    } cases[] = {
        {1000, 2000, 1, "3000"},
        {1000, 2000, 0.5f, "2000"},
        {1499.5f, 0, 0, "1500"},
        {0, 100, 0, "0"},
        {0, 100, -1, "0"},
        // A small positive amount rounds to nothing and the "#" pattern leaves the label empty.
        {0.2f, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        ScoreScene score(world);
        const float v = c.curveValue;
        // A constant curve makes the label independent of the time passed, so a single frame is
        // enough to check the formula.
        score->curve = [v](float) { return v; };
        score->amount = c.amount;
        score->restAmount = c.rest;
        score->activeAnimation = true;
        world.Frames(1);
        EXPECT_EQ(score->coinCounterText->text, c.label);
    }
}

TEST(CoinCountUp, EndsOnTheNewTotalAfterItsLength) {
    TestWorld world;
    ScoreScene score(world);
    score->amount = 1000;
    score->restAmount = 2000;
    // Setting the flag by hand starts the count-up without CountUpCoins, so both amounts have to
    // be in place first. restAmount is the rise and not the target: the count goes from 1000 to
    // 3000.
    score->activeAnimation = true;
    world.Seconds(1.5);
    EXPECT_TRUE(score->activeAnimation);
    // Half of the rise has been added after 1.5 seconds: 1000 + 2000 / 2.
    EXPECT_EQ(score->coinCounterText->text, "2000");
    world.Seconds(1.6);
    EXPECT_FALSE(score->activeAnimation);
    EXPECT_EQ(score->coinCounterText->text, "3000");
}

}  // namespace
