// The outside services on both platforms, with their records in a real SQLite file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PublisherReporter.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedGameServices.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::AdEvent;
using platform::AdEventType;
using platform::AdFormat;

// Drives ads, sign-in, notifications and score reports through platform::Services, as a simulated
// phone and as a desktop. Answers to ad requests and to sign-in come while frames are pumped, not
// inside the call, so the tests ask, check that nothing has come yet, pump, and then look. What
// has to last goes into ServiceRecords, which the later tests write, close and open again from the
// same folder. The assets folder supplies the identifiers; a phone set up without it has no ad key
// and loads no ads.
const std::string ASSETS = std::string(MERGELANE_SOURCE_DIR) + "/assets";

/// A service set pumped frame by frame at 1/60 s, with every ad event it delivers.
struct Pumped {
    std::unique_ptr<platform::Services> services;
    std::vector<AdEvent> events;
    // Grows together with events: entry i is the frame in which events[i] arrived.
    std::vector<std::uint64_t> eventFrames;
    std::uint64_t frame = 0;

    // The handlers keep a pointer to this object, so a Pumped must stay where it was built. Moving
    // it would leave them writing to the old place.
    explicit Pumped(std::unique_ptr<platform::Services> s) : services(std::move(s)) {
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
            services->Ads().SetHandler(f, [this](const AdEvent& e) {
                events.push_back(e);
                eventFrames.push_back(frame);
            });
    }
    platform::AdNetwork& Ads() { return services->Ads(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            // Time is worked out from the frame number instead of being added up, so no rounding
            // error gathers. Frame 30 is 0.5 s and frame 61 is just over 1 s.
            services->Pump(static_cast<double>(frame) / 60.0, frame);
        }
    }
    // Keeps the order of delivery, so a test can compare a whole sequence for one format and
    // ignore the other two.
    std::vector<AdEventType> Types(AdFormat f) const {
        std::vector<AdEventType> out;
        for (const AdEvent& e : events)
            if (e.format == f) out.push_back(e.type);
        return out;
    }
};

TEST(SimulatedAds, LoadAfterTheirDelayAndPlayThroughAShowOnLaterFrames) {
    Pumped p(platform::Services::SimulatedPhone("", ASSETS));
    // Set before Initialise, so that the first loads already use this delay.
    p.services->SimulatedAds()->SetLoadDelay(1.0);
    p.Ads().Initialise();
    p.Ads().ShowBanner(platform::BannerPlacement::Bottom);
    // Half a second of the one-second delay has passed, so nothing may be loaded, and the banner
    // asked for above is not on screen yet.
    p.Frames(30);
    EXPECT_FALSE(p.Ads().IsInterstitialLoaded());
    EXPECT_FALSE(p.Ads().Screen().banner);
    // The total is now 61 frames, the first count that lies clearly past one second.
    p.Frames(31);
    EXPECT_TRUE(p.Ads().IsInterstitialLoaded());
    EXPECT_TRUE(p.Ads().IsRewardedLoaded());
    EXPECT_TRUE(p.Ads().Screen().banner);

    p.events.clear();
    const std::uint64_t asked = p.frame;
    p.Ads().ShowRewarded();
    // The screen state changes inside the call, while the Opened event waits for a later frame.
    // Code that asks what is showing therefore knows before its handler does.
    ASSERT_TRUE(p.Ads().Screen().fullScreen.has_value());
    EXPECT_EQ(*p.Ads().Screen().fullScreen, AdFormat::Rewarded);
    EXPECT_TRUE(p.events.empty()) << "an event came inside the call";
    p.Frames(2);
    ASSERT_EQ(p.Types(AdFormat::Rewarded), std::vector<AdEventType>{AdEventType::Opened});
    EXPECT_GT(p.eventFrames.back(), asked);
    EXPECT_FALSE(p.Ads().IsRewardedLoaded()) << "a shown advertisement is used up";

    p.Ads().CloseAd();
    EXPECT_FALSE(p.Ads().Screen().fullScreen.has_value());
    p.Frames(2);
    // Opened is still in the list from before, since the events were cleared only ahead of the
    // show. Reward comes before Closed, so a handler of Closed already knows whether the reward
    // was earned.
    EXPECT_EQ(
        p.Types(AdFormat::Rewarded),
        (std::vector<AdEventType>{AdEventType::Opened, AdEventType::Reward, AdEventType::Closed}));
    // Frames enough for one more full delay of one second, with one to spare.
    p.Frames(61);
    EXPECT_TRUE(p.Ads().IsRewardedLoaded()) << "the next one loads after the delay";
}

TEST(SimulatedAds, TestsSteerFailures) {
    struct Case {
        const char* name;
        bool loadFails, showFails, grantsReward;
        std::vector<AdEventType> rewarded;
    };
    // Each row gives the switches and then the exact sequence expected. The last row shows that
    // asking for an advertisement that never loaded is answered with Error and without Opened.
    const Case cases[] = {
        {"an error in place of a show", false, true, true, {AdEventType::Error}},
        {"closed before the reward",
         false,
         false,
         false,
         {AdEventType::Opened, AdEventType::Closed}},
        {"nothing ever loads", true, false, true, {AdEventType::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pumped p(platform::Services::SimulatedPhone("", ASSETS));
        auto* sim = p.services->SimulatedAds();
        sim->SetLoadDelay(0.1);
        sim->SetLoadFails(c.loadFails);
        sim->SetShowFails(c.showFails);
        sim->SetGrantsReward(c.grantsReward);
        p.Ads().Initialise();
        // Ten seconds against a delay of 0.1 s, so an advertisement that is missing now has failed
        // to load and is not just late.
        p.Frames(600);
        EXPECT_EQ(p.Ads().IsRewardedLoaded(), !c.loadFails);
        p.Ads().ShowRewarded();
        p.Frames(1);
        // Called in every case, also where the show ended in an error and nothing is open. It must
        // not add an event there, as the sequence is compared exactly.
        p.Ads().CloseAd();
        p.Frames(2);
        EXPECT_EQ(p.Types(AdFormat::Rewarded), c.rewarded);
        EXPECT_FALSE(p.Ads().Screen().fullScreen.has_value());
    }
}

TEST(ServiceConfig, GivesEachNameItsIdentifierAndNeverLogsOne) {
    // Emptied before the configuration is read, so the search for the key further down covers
    // loading as well as running the advertisements.
    platform::Log::Clear();
    const platform::ServiceConfig config = platform::ServiceConfig::Load(ASSETS);
    Pumped p(platform::Services::SimulatedPhone("", ASSETS));
    p.Ads().Initialise();
    p.Frames(200);
    EXPECT_TRUE(p.Ads().IsInterstitialLoaded());
    const std::string key = config.AdKey("appKey");
    // Must hold before the log is searched: an empty text is found in every line, and the check
    // would say nothing about the key.
    ASSERT_FALSE(key.empty());
    ASSERT_TRUE(config.Achievement("CUBE_512").has_value());
    EXPECT_NE(config.Achievement("CUBE_512"), config.Achievement("CUBE_1024"));
    EXPECT_FALSE(config.Achievement("NO_SUCH").has_value());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // address begins with https.
    EXPECT_EQ(config.StorePage().rfind("https://", 0), 0u);
    for (const auto& line : platform::Log::Lines())
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;

    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks at another level: it does not parse, it parses to a list, or it is an
    // object with a number where a text belongs. Parse must return a usable, empty configuration
    // each time instead of throwing.
    const Case bad[] = {{"not JSON", "{ads: "},
                        {"not an object", "[1, 2]"},
                        {"numbers for texts", R"({"achievements": {"CUBE_512": 7}})"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        platform::Log::Clear();
        const auto parsed = platform::ServiceConfig::Parse(c.text, "test");
        EXPECT_FALSE(parsed.Achievement("CUBE_512").has_value());
        EXPECT_TRUE(parsed.StorePage().empty());
        EXPECT_FALSE(platform::Log::Lines().empty()) << "a bad file is named in the log";
    }

    // Without its key the network never loads.
    Pumped keyless(platform::Services::SimulatedPhone(""));
    keyless.Ads().Initialise();
    keyless.Frames(600);
    EXPECT_FALSE(keyless.Ads().IsRewardedLoaded());
}

TEST(DesktopServices, BehaveAsTheirSdksDoWhereTheyAreMissing) {
    Pumped p(platform::Services::Desktop(""));
    p.Ads().Initialise();
    p.Ads().ShowBanner(platform::BannerPlacement::Bottom);
    // A full minute of frames, so a slow load cannot be the reason that nothing is there.
    p.Frames(60 * 60);
    p.Ads().ShowInterstitial();
    p.Ads().ShowRewarded();
    p.Frames(2);
    EXPECT_FALSE(p.Ads().IsInterstitialLoaded());
    EXPECT_FALSE(p.Ads().IsRewardedLoaded());
    EXPECT_FALSE(p.Ads().Screen().banner);
    EXPECT_FALSE(p.Ads().Screen().fullScreen.has_value());
    // The simulated phone answers a show without a loaded advertisement with Error. The desktop
    // sends no event at all, so callers there cannot wait for one.
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(p.services->SimulatedAds(), nullptr);

    int answers = 0;
    std::string message;
    p.services->Games().Authenticate([&](bool ok, const std::string& m) {
        EXPECT_FALSE(ok);
        message = m;
        ++answers;
    });
    // The answer must not come inside the call, even though the refusal needs no waiting. Three
    // frames later it has come exactly once.
    EXPECT_EQ(answers, 0);
    p.Frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(p.services->Games().IsAuthenticated());

    p.services->Notifications().RegisterChannel({"default_channel", "Default Channel", "", 3});
    p.services->Notifications().SendNotification({"t", "x", "", "", {}}, "default_channel", 1000);
    // The desktop accepts both calls and drops the notification, so not even a record of it is
    // left.
    EXPECT_TRUE(p.services->Records().Notifications().empty());
}

TEST(SimulatedGameServices, SignInAnswersOnALaterFrameAndReportsNeedIt) {
    struct Case {
        const char* name;
        bool signInFails;
    };
    for (const Case c : {Case{"sign-in succeeds", false}, Case{"sign-in refused", true}}) {
        SCOPED_TRACE(c.name);
        Pumped p(platform::Services::SimulatedPhone("", ASSETS));
        p.services->SimulatedGames()->SetSignInFails(c.signInFails);
        auto& games = p.services->Games();
        // Sent before sign-in, and not kept to be sent later. When sign-in succeeds only "ach" is
        // recorded, so the count below is 1 and not 2.
        games.ReportProgress("early", 100.0, nullptr);
        std::vector<bool> answers;
        games.Authenticate([&](bool ok, const std::string&) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());
        p.Frames(2);
        EXPECT_EQ(answers, std::vector<bool>{!c.signInFails});
        EXPECT_EQ(games.IsAuthenticated(), !c.signInFails);
        games.ReportProgress("ach", 100.0, nullptr);
        games.ReportScore(300, "board", nullptr);
        const auto achievements = p.services->Records().Achievements();
        EXPECT_EQ(achievements.size(), c.signInFails ? 0u : 1u) << "before sign-in nothing is kept";
    }
}

TEST(ServiceRecords, KeepOneRowPerIdentifierEachNotificationAndReportsInOrder) {
    testing_support::TempDir dir;
    {
        // The inner block destroys this object before the folder is opened again, so the checks
        // after it read what reached the file and not what was held in memory.
        platform::ServiceRecords r(dir.Path());
        r.SetProgress("a", 50);
        r.SetProgress("a", 100);
        // A lower value after 100 must not take progress back. The scores follow the same rule:
        // 300, 200, 500 leaves 500.
        r.SetProgress("a", 20);
        r.SetScore("board", 300);
        r.SetScore("board", 200);
        r.SetScore("board", 500);
        r.SaveChannel({"default_channel", "Default Channel", "Mergelane", 3});
        // All fourteen share the id 1000, and each is kept as a row of its own, unlike
        // achievements and scores. The one with id 1001 shows that the cancel leaves other ids
        // alone.
        for (int k = 0; k < 14; ++k)
            r.AddNotification(1000, "default_channel", {"t", "x", "", "", {}});
        r.AddNotification(1001, "default_channel", {"t", "y", "", "", {}});
        r.AddReport(false, 12);
        r.AddReport(true, 7);
        r.RemoveNotifications(1000);
    }
    platform::ServiceRecords r(dir.Path());
    // The size is asserted first, because reading element 0 of an empty list would be undefined.
    ASSERT_EQ(r.Achievements().size(), 1u);
    EXPECT_EQ(r.Achievements()[0].progress, 100);
    ASSERT_EQ(r.Scores().size(), 1u);
    EXPECT_EQ(r.Scores()[0].score, 500);
    ASSERT_EQ(r.Notifications().size(), 1u) << "one cancel removes all that share the id";
    EXPECT_EQ(r.Notifications()[0].id, 1001);
    ASSERT_EQ(r.Reports().size(), 2u);
    EXPECT_FALSE(r.Reports()[0].levelComplete);
    EXPECT_EQ(r.Reports()[0].score, 12);
    EXPECT_TRUE(r.Reports()[1].levelComplete);

    std::ostringstream out, err;
    // Print opens the folder by itself while r still has it open, so both must be able to use the
    // file at the same time.
    ASSERT_TRUE(platform::ServiceRecords::Print(dir.Path(), out, err)) << err.str();
    const std::string text = out.str();
    // Matches the exact text, so it fixes the order of the fields and the 100.0 form of the number
    // for whoever reads this output.
    EXPECT_NE(text.find(R"({"id":"a","progress":100.0,"record":"achievement"})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("levelComplete":true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("fireTime")"), std::string::npos) << text;
}

TEST(ServiceRecords, IdentifiersAreDataAndABadFileFallsBackToMemory) {
    testing_support::TempDir dir;
    {
        platform::ServiceRecords r(dir.Path());
        // Pasted into the SQL text, the quote would end the value and the rest would run as a
        // statement. Two rows and an unchanged id show that it was stored as a plain value.
        const std::string hostile = "x'); DROP TABLE achievements; --";
        r.SetProgress(hostile, 100);
        r.SetProgress("plain", 100);
        ASSERT_EQ(r.Achievements().size(), 2u);
        // It was written first but comes back second, in line with "plain" sorting before "x". The
        // index does not follow the order of writing.
        EXPECT_EQ(r.Achievements()[1].id, hostile);
    }

    // A folder where the file should be: the run keeps its records in memory and says so.
    testing_support::TempDir blocked;
    std::filesystem::create_directory(blocked.File(platform::ServiceRecords::FILE_NAME));
    platform::Log::Clear();
    platform::ServiceRecords r(blocked.Path());
    r.AddReport(false, 3);
    EXPECT_EQ(r.Reports().size(), 1u);
    bool said = false;
    for (const auto& line : platform::Log::Lines())
        said = said || line.text.find("keeps them in memory") != std::string::npos;
    EXPECT_TRUE(said);
    std::ostringstream out, err;
    // Print has no records in memory to fall back on, so here the unusable file is an error, told
    // through the result and the err stream.
    EXPECT_FALSE(platform::ServiceRecords::Print(blocked.Path(), out, err));
    EXPECT_FALSE(err.str().empty());
}

TEST(ServiceRecords, AGameThatRecordsNothingMakesNoFile) {
    testing_support::TestWorld world;
    world.Frames(10);
    // The engine has run, but nothing was recorded, so starting up alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(world.DataDir()) /
                                         platform::ServiceRecords::FILE_NAME));
}

TEST(EngineServices, BelongToTheirEngineAndFollowItsPlatform) {
    auto make = [](platform::RuntimePlatform p) {
        platform::EngineConfig c;
        c.platform = p;
        return std::make_unique<platform::Engine>(std::move(c));
    };
    // Both engines are alive at once, so state shared between them would show up as a report from
    // the phone in the desktop's records.
    auto phone = make(platform::RuntimePlatform::Android);
    auto desktop = make(platform::RuntimePlatform::Desktop);
    EXPECT_NE(phone->GetServices().SimulatedAds(), nullptr);
    EXPECT_EQ(desktop->GetServices().SimulatedAds(), nullptr);
    phone->GetServices().Reports().GameFinished(false, 5);
    EXPECT_EQ(phone->GetServices().Records().Reports().size(), 1u);
    EXPECT_TRUE(desktop->GetServices().Records().Reports().empty());

    // The engine's frame delivers the answers.
    bool answered = false;
    phone->GetServices().Games().Authenticate([&](bool, const std::string&) { answered = true; });
    phone->RunFrames(1);
    EXPECT_FALSE(answered) << "a call made between frames is answered in the frame after next";
    phone->RunFrames(1);
    EXPECT_TRUE(answered);
}

}  // namespace
