// Reward windows, the loading overlay, rewarded and interstitial advertisements, played through
// the simulated phone's advertising network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/BannerClearance.h"
#include "game/automation/GameProbe.h"
#include "game/rules/GamePrefs.h"
#include "game/services/GP_Manager.h"
#include "game/services/PublisherReport.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/engine/Log.h"
#include "platform/render/ui/UiRect.h"
#include "platform/services/AdOverlay.h"
#include "platform/storage/JsonValue.h"
#include "scenes/MainGameplay.h"
#include "scenes/ServicePanels.h"
#include "tests/game/ads/PhoneWorld.h"

namespace {

using game::GamePrefs;
using services_test::PhoneOptions;
using services_test::PhoneWorld;
namespace panels = scenes::panels;

// The rate prompt counts as unanswered and no cheese preference is set, so a merge into 128 is due
// the cheese window. PhoneWorld runs this before it loads the scene.
PhoneOptions Fresh() {
    PhoneOptions o;
    o.prefs = [](platform::PreferenceStore& p) { p.Set(GamePrefs::ONE_TIME_RATE, 1); };
    return o;
}

// Looks at the full-screen slot only; a banner on the screen does not count.
bool FullScreenAd(PhoneWorld& w) {
    return w.Services().Ads().Screen().fullScreen.has_value();
}

/// Merges into 256 and waits for its window.
void OpenRegularWindow(PhoneWorld& w) {
    // The simulated network takes 0.2 s to load by default, so one second leaves a margin before
    // the merge asks for the window.
    w.world.Seconds(1);  // the network loads
    // The argument is the value of each cube before the merge: two of 128 make one of 256.
    w.Merge(128);
    // The window opens 1 s after the merge, so 1.1 s is just past it.
    w.world.Seconds(1.1);
    ASSERT_TRUE(w.Shown(panels::REWARD_WINDOW));
}

// Follows the y of three HUD buttons across the arrival of the banner. The load is slowed to 1 s
// so that there is a time without a banner to measure first.
TEST(BannerClearance, ThePowerUpsStandLiftedWhileTheBannerShowsAndAControlKeptLaterJoinsThem) {
    PhoneOptions o = Fresh();
    o.loadDelay = 1;
    PhoneWorld w(o);
    // Looks the object up on each call, so every reading is the current position and not a copy
    // from before the lift.
    const auto y = [&](const std::string& name) {
        return w.Named(name).GetBehaviour<platform::UiRect>()->position.y;
    };
    const char* const buttons[] = {scenes::hud::BOMB_BUTTON, scenes::hud::HEART_BUTTON,
                                   scenes::hud::TORNADO_BUTTON};
    std::vector<float> home;
    for (const char* b : buttons) home.push_back(y(b));
    // Half of the 1 s load has passed: no banner yet, and the buttons must not have moved ahead of
    // it.
    w.world.Seconds(0.5);
    ASSERT_FALSE(w.Services().Ads().Screen().banner);
    for (std::size_t i = 0; i < home.size(); ++i) EXPECT_EQ(y(buttons[i]), home[i]) << buttons[i];

    // Now 1.5 s in, past the 1 s load. Lifting means subtracting the banner's height from each
    // button's own y.
    w.world.Seconds(1);
    ASSERT_TRUE(w.Services().Ads().Screen().banner);
    for (std::size_t i = 0; i < home.size(); ++i)
        EXPECT_EQ(y(buttons[i]), home[i] - platform::AdOverlay::BANNER_HEIGHT) << buttons[i];

    // A control kept while the banner already shows is lifted at the next frame.
    platform::SceneObject& extra = w.world.Scene().CreateObject("Extra");
    auto& rect = extra.AddBehaviour<platform::UiRect>();
    rect.position = {0, -40};
    w.world.Scene().FindBehaviour<game::BannerClearance>()->Keep(rect);
    w.world.Frames(1);
    // The lift is relative to the control's own y of -40, so controls with different homes keep
    // their distances.
    EXPECT_EQ(rect.position.y, -40 - platform::AdOverlay::BANNER_HEIGHT);
}

// Two cubes of 64 make 128. The window is checked on both sides of its 1 s delay, at 0.9 s and at
// 1.1 s, and then its accept button is followed to the rate panel.
TEST(RewardWindow, AFreshInstallMergingInto128OpensTheCheeseWindowWhoseAcceptOpensTheRatePanel) {
    PhoneWorld w(Fresh());
    w.world.Seconds(1);
    w.Merge(64);
    w.world.Seconds(0.9);
    EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW_CHEESE)) << "the window waits 1 s";
    w.world.Seconds(0.2);
    EXPECT_TRUE(w.Shown(panels::REWARD_WINDOW_CHEESE));
    EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW));
    // Opening the window stores this mark. With it set, a later merge into 128 opens the regular
    // window, as the table in WhichMergesOpenIt has it.
    EXPECT_EQ(w.Prefs().GetInt(GamePrefs::CHEESE_SKIN, 0), 1);
    EXPECT_EQ(w.TextOf(std::string(panels::CHEESE_ACCEPT) + "Label"), "Continue");
    EXPECT_FALSE(w.Shown("RewardCheeseWatch")) << "only the first child of the button shows";
    EXPECT_EQ(w.TextOf("TitleText"), "Cube Create!");
    EXPECT_EQ(w.TextOf("ValueTextLabel"), "128");
    EXPECT_FALSE(w.Shown("RewardImageCube")) << "it pays no power-up, so it shows none";
    EXPECT_FALSE(w.Shown("CounterRewardText"));

    ASSERT_TRUE(w.Click(panels::CHEESE_ACCEPT));
    w.world.Frames(2);
    EXPECT_TRUE(w.Shown(panels::RATE_PANEL));
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW))
        << "the rate panel comes instead of an advertisement";
    EXPECT_FALSE(FullScreenAd(w));
}

// Each row starts a world of its own from stored preferences, because the outcome depends on the
// merged value and on the two marks for the rate prompt and the cheese window.
TEST(RewardWindow, WhichMergesOpenIt) {
    struct Case {
        const char* name;
        int half;
        int oneTimeRate;
        int cheese;
        const char* window;  // nullptr: none opens
    };
    // The second column is the value before the merge, so 32 stands for a merge into 64 and 128
    // for one into 256. The 128 rows differ only in the marks: 0 and 0 open nothing, 1 and 1 open
    // the regular window.
    const Case cases[] = {
        {"64 never", 32, 1, 0, nullptr},
        {"128 once the prompt is answered", 64, 0, 0, nullptr},
        {"128 after the cheese window", 64, 1, 1, panels::REWARD_WINDOW},
        {"256 always", 128, 0, 1, panels::REWARD_WINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneOptions o;
        // Capturing the row by reference is fine here, since PhoneWorld calls this in its
        // constructor, within the same pass of the loop.
        o.prefs = [&c](platform::PreferenceStore& p) {
            p.Set(GamePrefs::FIRST_TIME, 0);
            p.Set(GamePrefs::ONE_TIME_RATE, c.oneTimeRate);
            p.Set(GamePrefs::CHEESE_SKIN, c.cheese);
        };
        PhoneWorld w(o);
        w.Merge(c.half);
        w.world.Seconds(1.2);
        // This compares pointers, not text. It works because the table holds the constant itself;
        // the same words written out as a literal could compare unequal.
        EXPECT_EQ(w.Shown(panels::REWARD_WINDOW), c.window == panels::REWARD_WINDOW);
        EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW_CHEESE));
    }
}

// Goes through the whole path of a reward: accept, loading overlay, advertisement, close, payment.
// The power-up on offer is not fixed by the test, so the label and key to check are picked from
// the type the window shows.
TEST(RewardWindow, AnAcceptedRewardedAdvertisementPaysTwoOfTheShownPowerUp) {
    PhoneWorld w(Fresh());
    OpenRegularWindow(w);
    const int before = w.OfferedCount();
    // OfferedCount gives -1 for a type that is no power-up. Passing here also makes the last
    // branch of the two selections below mean the tornado and nothing else.
    ASSERT_GE(before, 0) << "the window offers a power-up";
    const std::string label = w.Flow().type == game::Cube::Type::BOMB    ? "BombButtonCountText"
                              : w.Flow().type == game::Cube::Type::HEART ? "HeartButtonCountText"
                                                                         : "TornadoButtonCountText";
    const char* key = w.Flow().type == game::Cube::Type::BOMB    ? GamePrefs::COUNTER_BOMB
                      : w.Flow().type == game::Cube::Type::HEART ? GamePrefs::COUNTER_HEARTH
                                                                 : GamePrefs::COUNTER_TORNADO;
    EXPECT_EQ(w.TextOf("CounterRewardText"), "x2");

    ASSERT_TRUE(w.Click(panels::REWARD_ACCEPT));
    w.world.Frames(1);
    EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW));
    EXPECT_TRUE(w.Shown(panels::LOAD_WINDOW));
    // The overlay stands for about a second before the advertisement takes the screen.
    w.world.Seconds(1.1);
    ASSERT_TRUE(FullScreenAd(w));
    EXPECT_EQ(*w.Services().Ads().Screen().fullScreen, platform::AdFormat::Rewarded);
    EXPECT_EQ(w.OfferedCount(), before) << "nothing is paid before the advertisement ends";

    ASSERT_TRUE(w.Click(platform::AdOverlay::CLOSE_BUTTON));
    w.world.Frames(3);
    EXPECT_FALSE(FullScreenAd(w));
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW));
    // The same payment is checked in three places: the wallet, the stored preference and the text
    // on the button. The default of -1 cannot pass for a payment, as the expected count is at
    // least 2.
    EXPECT_EQ(w.OfferedCount(), before + 2);
    EXPECT_EQ(w.Prefs().GetInt(key, -1), before + 2);
    EXPECT_EQ(w.TextOf(label), std::to_string(before + 2));
    EXPECT_TRUE(
        platform::Log::Contains("[Ads] Reward video ad reward, give rewards to the player."));
}

// Times from the start: the first merge at 1 s, the second at about 22 s and the third at about 48
// s. The third is 47 s after the first but only 26 s after the second, so it opens a window only
// if the refused merge did not restart the 45 s.
TEST(RewardWindow, TwoQualifyingMergesWithin45SecondsOpenOneWindow) {
    PhoneWorld w(Fresh());
    OpenRegularWindow(w);
    // Hidden by hand, without accept or decline, so no advertisement gets into the timing.
    w.Named(panels::REWARD_WINDOW).SetActive(false);
    w.world.Seconds(20);
    w.Merge(256);
    w.world.Seconds(1.2);
    EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW)) << "the cool-down runs from the first request";
    w.world.Seconds(25);
    w.Merge(512);
    w.world.Seconds(1.2);
    EXPECT_TRUE(w.Shown(panels::REWARD_WINDOW));
}

// The new field is held back until the advertisement closes: first the overlay, then the
// advertisement with the field unchanged, and the change only after the close button.
TEST(Interstitial, ANewFieldWithOneLoadedShowsItAndChangesTheFieldWhenItCloses) {
    PhoneWorld w(Fresh());
    w.world.Seconds(1);
    w.Gameplay().SetGameOver(false);
    // Kept to compare addresses at the end; it is not dereferenced.
    platform::SceneObject* oldField = w.Gameplay().actualField.Get();
    ASSERT_TRUE(w.Click(scenes::hud::NEW_FIELD_BUTTON));
    w.world.Frames(1);
    EXPECT_TRUE(w.Shown(panels::LOAD_WINDOW));
    w.world.Seconds(1.1);
    ASSERT_TRUE(FullScreenAd(w));
    EXPECT_FALSE(w.Gameplay().IsChangingField()) << "the field waits for the advertisement";
    ASSERT_TRUE(w.Click(platform::AdOverlay::CLOSE_BUTTON));
    w.world.Frames(3);
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW));
    EXPECT_TRUE(w.Gameplay().IsChangingField());
    // The change takes time, so the new field is looked for only after 3 s.
    w.world.Seconds(3);
    EXPECT_NE(w.Gameplay().actualField.Get(), oldField);
}

// Both buttons of the reward window lead to a show that fails. The overlay must come up and go
// away again, or it would stay over the game, and nothing may be paid.
TEST(Interstitial, AnErrorInPlaceOfAShowTakesTheOverlayAway) {
    struct Case {
        const char* name;
        const char* button;
    };
    for (const Case c : {Case{"rewarded, from the accept", panels::REWARD_ACCEPT},
                         Case{"interstitial, from the decline", panels::REWARD_DECLINE}}) {
        SCOPED_TRACE(c.name);
        PhoneWorld w(Fresh());
        OpenRegularWindow(w);
        // Set after the window is open, so loading goes as usual and only the show fails.
        w.Ads().SetShowFails(true);
        const int before = w.OfferedCount();
        ASSERT_TRUE(w.Click(c.button));
        w.world.Frames(1);
        EXPECT_TRUE(w.Shown(panels::LOAD_WINDOW));
        w.world.Seconds(1.1);
        EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW));
        EXPECT_FALSE(w.Shown("LoadingCameraWindow"));
        EXPECT_FALSE(FullScreenAd(w));
        EXPECT_EQ(w.OfferedCount(), before);
    }
}

// With no advertisement there is no close event to wait for, so the failure itself has to start
// the change of field.
TEST(Interstitial, AFailedOneStillLeadsToTheNewField) {
    PhoneWorld w(Fresh());
    w.world.Seconds(1);
    w.Ads().SetShowFails(true);
    w.Gameplay().SetGameOver(false);
    ASSERT_TRUE(w.Click(scenes::hud::NEW_FIELD_BUTTON));
    w.world.Seconds(1.2);
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW));
    EXPECT_TRUE(w.Gameplay().IsChangingField());
}

// The scene changes between the show and its reward. The late reward must leave the stored count
// alone, and the adapter must still be there for the next game.
TEST(AdAdapter, ARewardAfterGoingHomePaysNothingAndTheAdapterLivesOn) {
    PhoneWorld w(Fresh());
    OpenRegularWindow(w);
    ASSERT_TRUE(w.Click(panels::REWARD_ACCEPT));
    w.world.Seconds(1.2);
    ASSERT_TRUE(FullScreenAd(w));
    // The key and the count are read before the scene changes, so the later check needs only the
    // preferences and not Flow().
    const game::Cube::Type offered = w.Flow().type;
    const char* key = offered == game::Cube::Type::BOMB    ? GamePrefs::COUNTER_BOMB
                      : offered == game::Cube::Type::HEART ? GamePrefs::COUNTER_HEARTH
                                                           : GamePrefs::COUNTER_TORNADO;
    const int stored = w.Prefs().GetInt(key, -1);
    // PhoneWorld registers this scene with a single plain object in it, so there is no gameplay
    // for the reward to reach.
    w.world.Engine().LoadSceneNow("Start");
    w.world.Frames(2);
    ASSERT_TRUE(w.Click(platform::AdOverlay::CLOSE_BUTTON))
        << "the advertisement outlives the scene";
    w.world.Frames(3);
    EXPECT_EQ(w.Prefs().GetInt(key, -1), stored);
    EXPECT_TRUE(game::AdNetworkManager::instance);

    // Back in a game: still one adapter, and it serves the new scene.
    w.world.Engine().LoadSceneNow("Main");
    w.world.Frames(2);
    // Loading the gameplay scene again must not add a second adapter beside the survivor.
    EXPECT_EQ(w.world.Scene().FindAllWithTag("admob").size(), 1u);
    w.world.Seconds(1);
    EXPECT_TRUE(game::AdNetworkManager::instance->isLoadedVideoAd());
}

// The full list is compared, so a missing, extra or swapped line fails. The reward comes before
// the close, and each event has its delegate line, which ends in a line break, followed by a plain
// one.
TEST(AdAdapter, EveryEventWritesItsDelegateLineFirst) {
    PhoneWorld w(Fresh());
    OpenRegularWindow(w);
    // Drops the lines written while loading and opening the window, which are not in the expected
    // list.
    platform::Log::Clear();
    ASSERT_TRUE(w.Click(panels::REWARD_ACCEPT));
    w.world.Seconds(1.2);
    ASSERT_TRUE(w.Click(platform::AdOverlay::CLOSE_BUTTON));
    w.world.Frames(3);
    std::vector<std::string> lines;
    for (const auto& l : platform::Log::Lines())
        if (l.text.rfind("[Ads]", 0) == 0) lines.push_back(l.text);
    const std::vector<std::string> expected = {
        "[Ads] RewardVideoDelegate:Opened\n",
        "[Ads] Reward video ad has shown successful.",
        "[Ads] RewardVideoDelegate:Reward\n",
        "[Ads] Reward video ad reward, give rewards to the player.",
        "[Ads] RewardVideoDelegate:Closed\n",
        "[Ads] Reward video ad has been closed.",
    };
    EXPECT_EQ(lines, expected);
}

// The same steps as on the phone, but the platform is the desktop: no banner, no reward window,
// and a new field that starts changing within a frame because no advertisement holds it.
TEST(Desktop, TheGamePlaysToTheEndWithNoAdvertisementAndOneReportPerGame) {
    PhoneOptions o = Fresh();
    o.phone = false;
    PhoneWorld w(o);
    w.world.Seconds(3);
    EXPECT_FALSE(w.Services().Ads().Screen().banner);
    w.Merge(128);
    w.world.Seconds(1.2);
    EXPECT_FALSE(w.Shown(panels::REWARD_WINDOW)) << "a window with no advertisement to offer";
    w.world.Seconds(2);
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW));
    EXPECT_FALSE(FullScreenAd(w));
    w.Gameplay().SetGameOver(false);
    ASSERT_TRUE(w.Click(scenes::hud::NEW_FIELD_BUTTON));
    w.world.Frames(1);
    EXPECT_FALSE(w.Shown(panels::LOAD_WINDOW)) << "no interstitial is ever due";
    EXPECT_TRUE(w.Gameplay().IsChangingField());
    w.world.Seconds(3);
    w.Gameplay().SetGameOver(false);
    // One report for each of the two SetGameOver calls; the change of field between them adds
    // none.
    ASSERT_EQ(game::PublisherReport::Reports().size(), 2u);
    EXPECT_FALSE(game::PublisherReport::Reports()[1].levelComplete);
}

// Reads the game through the JSON protocol at each stage of a rewarded advertisement and compares
// it with what the window and the advertisement are doing.
TEST(DriveProtocol, StateShowsTheWindowTheAdvertisementAndTheRecordsAndAnOpClosesTheAd) {
    PhoneWorld w(Fresh());
    platform::DriveProtocol drive(w.world.Engine(), w.world.Input(), &game::GameProbe::Fill);
    // Each call asks for a new answer, so a value kept from earlier does not follow the game. An
    // answer that does not parse is recorded as a failure and gives an empty value.
    auto state = [&drive] {
        auto parsed = platform::JsonValue::Parse(drive.Handle(R"({"op":"state"})"));
        EXPECT_TRUE(parsed.has_value());
        return parsed ? *parsed : platform::JsonValue();
    };
    OpenRegularWindow(w);
    EXPECT_TRUE(w.Shown("RewardImageCube")) << "the power-up on offer";
    EXPECT_TRUE(w.Shown("CounterRewardText"));
    platform::JsonValue s = state();
    // Checked first because the lines after it go straight through these pointers. Their fallback
    // values differ from the expected ones, so a field of the wrong type fails too.
    ASSERT_TRUE(s.Find("rewardWindow") && s.Find("rewardWindow")->Find("kind"));
    EXPECT_EQ(s.Find("rewardWindow")->Find("kind")->AsString().value_or(""), "regular");
    EXPECT_EQ(s.Find("rewardWindow")->Find("value")->AsInt32().value_or(0), 256);
    EXPECT_TRUE(s.Find("advertisement")->Find("banner")->AsBool().value_or(false));
    EXPECT_TRUE(s.Find("services")->Find("signedIn")->AsBool().value_or(false));
    EXPECT_GE(s.Find("services")->Find("notifications")->Items().size(), 14u);

    // The banner is showing at this point, so the refusal also tells that closeAd is for
    // full-screen advertisements only.
    EXPECT_NE(drive.Handle(R"({"op":"closeAd"})").find("\"ok\":false"), std::string::npos)
        << "nothing to close yet";
    ASSERT_TRUE(w.Click(panels::REWARD_ACCEPT));
    w.world.Frames(1);
    EXPECT_TRUE(state().Find("loading")->AsBool().value_or(false));
    w.world.Seconds(1.2);
    EXPECT_EQ(state().Find("advertisement")->Find("fullScreen")->AsString().value_or(""),
              "rewarded");
    EXPECT_NE(drive.Handle(R"({"op":"closeAd"})").find("\"ok\":true"), std::string::npos);
    w.world.Frames(3);
    s = state();
    EXPECT_TRUE(s.Find("advertisement")->Find("fullScreen")->IsNull());
    EXPECT_TRUE(s.Find("rewardWindow")->IsNull());
    EXPECT_TRUE(s.Find("ratePanel")->IsNull());
}

// Uses TestWorld directly, since PhoneWorld would load the gameplay scene at once and skip the
// splash where these objects are made.
TEST(AdAdapter, TheSplashMakesTheSurvivingObjectsAndTheGameKeepsThem) {
    testing_support::TestWorld::Options o;
    o.platform = platform::RuntimePlatform::Android;
    testing_support::TestWorld world(std::move(o));
    scenes::RegisterScenes(world.Engine(), {});
    world.Load("Splash");
    world.Frames(2);
    ASSERT_TRUE(game::AdNetworkManager::instance);
    ASSERT_TRUE(game::GP_Manager::instance);
    // Only the address matters: finding the same one after the change to the gameplay scene shows
    // that the adapter was kept and not made anew.
    const game::AdNetworkManager* adapter = game::AdNetworkManager::instance.Get();
    world.Seconds(8);
    ASSERT_EQ(world.Engine().GetScene().Name(), "Main");
    EXPECT_EQ(game::AdNetworkManager::instance.Get(), adapter);
    EXPECT_EQ(world.Scene().FindAllWithTag("admob").size(), 1u);
    EXPECT_TRUE(game::GP_Manager::instance->isConnectedToGooglePlayServices);
    EXPECT_TRUE(world.Engine().GetServices().Ads().Screen().banner);
}

}  // namespace
