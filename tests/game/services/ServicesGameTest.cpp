// Achievements, the leaderboard, sign-in, reminders, the rate prompt and the tuning panel, on the
// simulated phone's services and the desktop's.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/play/ScoreManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/services/ArchivmentManager.h"
#include "game/services/GP_Manager.h"
#include "game/services/NotificationManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Image.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/ServiceConfig.h"
#include "scenes/ServicePanels.h"
#include "tests/game/ads/PhoneWorld.h"

namespace {

using game::ArchivmentManager;
using game::GamePrefs;
using services_test::PhoneOptions;
using services_test::PhoneWorld;
namespace panels = scenes::panels;

// Builds the options of a player past the first launch, with FIRST_TIME stored as 0. Since `prefs`
// is a single callback, a test that needs further stored values replaces it whole and must set
// FIRST_TIME again itself, as the CARPENTER and arcade tests do.
PhoneOptions Resumed(bool phone = true) {
    PhoneOptions o;
    o.phone = phone;
    o.prefs = [](platform::PreferenceStore& p) { p.Set(GamePrefs::FIRST_TIME, 0); };
    return o;
}

/// The progress kept for the achievement the game calls `name`, or -1.
double Progress(PhoneWorld& w, const std::string& name) {
    const auto id = w.Services().Config().Achievement(name);
    // A name with no configured identifier gives -2, so a hole in the configuration fails even the
    // checks that expect -1 for "not reported yet".
    if (!id) return -2;
    for (const auto& a : w.Records().Achievements())
        if (a.id == *id) return a.progress;
    return -1;
}

// The instance is looked up afresh at each call, so once a second PhoneWorld exists the next call
// reaches that world's manager. A PhoneWorld must have been built before calling this.
ArchivmentManager& Achievements() {
    return *ArchivmentManager::instance;
}

TEST(Achievements, CountedOnesReportOnThe21stEventAndEveryLaterOne) {
    // The stored count is the number of earlier events, and the call under test adds one. 19
    // becomes 20 and reports nothing, 20 becomes 21 and reports, and 30 becomes 31 and reports
    // too, which shows that the test is "past the limit" and not "exactly at it".
    struct Case {
        const char* name;
        int stored;
        bool reported;
    };
    for (const Case c :
         {Case{"19 stored", 19, false}, Case{"20 stored", 20, true}, Case{"30 stored", 30, true}}) {
        SCOPED_TRACE(c.name);
        PhoneOptions o = Resumed();
        // This replaces the callback that Resumed() installed, hence the repeated FIRST_TIME. It
        // captures the case by reference, which holds because the world is built and destroyed
        // within the same turn of the loop.
        o.prefs = [&c](platform::PreferenceStore& p) {
            p.Set(GamePrefs::FIRST_TIME, 0);
            p.Set(ArchivmentManager::CARPENTER_COUNTER, c.stored);
        };
        PhoneWorld w(o);
        w.world.Frames(3);  // signed in
        Achievements().Counters(ArchivmentManager::CARPENTER, ArchivmentManager::CARPENTER_COUNTER,
                                ArchivmentManager::CARPENTER_LIMIT);
        // The counter is saved whether or not the achievement is reported. Without that, 19 would
        // never grow past the limit.
        EXPECT_EQ(w.Prefs().GetInt(ArchivmentManager::CARPENTER_COUNTER, 0), c.stored + 1);
        EXPECT_EQ(Progress(w, ArchivmentManager::CARPENTER), c.reported ? 100 : -1);
    }
}

TEST(Achievements, MergedValuesReportTheirCubeAchievement) {
    PhoneWorld w(Resumed());
    w.world.Frames(3);
    struct Case {
        int value;
        const std::string* achievement;  // nullptr: none
    };
    // CUBE_16934 answers to the merged value 16384, whatever its name says, and the last case pins
    // that the value 16934 reports nothing. 256 lies just below the first value that counts.
    const Case cases[] = {{256, nullptr},
                          {512, &ArchivmentManager::CUBE_512},
                          {8192, &ArchivmentManager::CUBE_8192},
                          {16384, &ArchivmentManager::CUBE_16934},
                          {16934, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Comparing the number of records before and after lets the cases without an achievement
        // show that nothing at all was recorded, under whatever name.
        const std::size_t before = w.Records().Achievements().size();
        Achievements().CubeCheckValue(c.value);
        EXPECT_EQ(w.Records().Achievements().size(), before + (c.achievement ? 1 : 0));
        if (c.achievement) {
            EXPECT_EQ(Progress(w, *c.achievement), 100);
        }
    }
    // A real merge reaches it too.
    w.Merge(256);
    EXPECT_EQ(Progress(w, ArchivmentManager::CUBE_512), 100);
    // Each achievement reached sounds once in the scene, however often it is reported again.
    int fanfares = 0;
    // The comparison adds 1 for each play of the clip. The table reaches three achievements, for
    // 512, 8192 and 16384; the real merge reports 512 a second time and must add no fourth sound.
    for (const auto& play : w.world.Engine().GetAudio().History())
        fanfares += play.clip == "achievement";
    EXPECT_EQ(fanfares, 3);
}

TEST(Achievements, AChainReportsKillerAtItsThirdMergeAndWizardAtItsFifth) {
    PhoneWorld w(Resumed());
    w.world.Frames(3);
    game::CubeSpawnController& spawn = *game::CubeSpawnController::instance;
    // The six calls follow one another with no frame run between them, and they are expected to
    // add up as one chain. After the second call neither achievement is there, after the third
    // KILLER is, and after the fifth both are. The sixth shows that a longer chain leaves both at
    // 100.
    for (int merges = 1; merges <= 6; ++merges) {
        SCOPED_TRACE(merges);
        spawn.ChainMerge({});
        EXPECT_EQ(Progress(w, ArchivmentManager::KILLER), merges >= 3 ? 100 : -1);
        EXPECT_EQ(Progress(w, ArchivmentManager::WIZARD), merges >= 5 ? 100 : -1);
    }
}

TEST(Achievements, EveryOneHasItsOwnConfiguredIdentifier) {
    // The configuration is read straight from the source tree's assets, so this test needs no
    // running world and checks the file itself.
    const platform::ServiceConfig config =
        platform::ServiceConfig::Load(std::string(MERGELANE_SOURCE_DIR) + "/assets");
    // The list is written out by hand, so an achievement added to ArchivmentManager is covered
    // here once its name is added too.
    const std::string* names[] = {&ArchivmentManager::CUBE_512,    &ArchivmentManager::CUBE_1024,
                                  &ArchivmentManager::CUBE_2048,   &ArchivmentManager::CUBE_4096,
                                  &ArchivmentManager::CUBE_8192,   &ArchivmentManager::CUBE_16934,
                                  &ArchivmentManager::BOMBERMAN,   &ArchivmentManager::KILLER,
                                  &ArchivmentManager::WIZARD,      &ArchivmentManager::BROKEN_HEART,
                                  &ArchivmentManager::WAVE_MASTER, &ArchivmentManager::CARPENTER};
    std::vector<std::string> ids;
    for (const std::string* n : names) {
        const auto id = config.Achievement(*n);
        // The fatal form is needed because the next line dereferences the optional.
        ASSERT_TRUE(id.has_value()) << *n;
        ids.push_back(*id);
    }
    // adjacent_find compares neighbours, so it finds every repeated identifier only after sorting
    // has brought equal ones together.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two share an identifier";
    EXPECT_TRUE(config.Leaderboard(ArchivmentManager::HIGH_SCORE).has_value());
    // Both limits count merges in the same chain, so WIZARD has to ask for the longer one; the
    // chain test above expects them at the fifth and the third merge.
    EXPECT_GT(ArchivmentManager::WIZARD_LIMIT, ArchivmentManager::KILLER_LIMIT);
}

TEST(Achievements, OnTheDesktopNothingIsReportedAndUnlockNeedsSignIn) {
    PhoneWorld desktop(Resumed(false));
    desktop.world.Frames(3);
    Achievements().DisplayAchivment(ArchivmentManager::CUBE_512);
    Achievements().SetHighScore(900);
    // Clearing here means that "Not Signed" can come only from the UnlockAchievement call, not
    // from the start-up or from the two calls before it, which are checked through the empty
    // records below.
    platform::Log::Clear();
    Achievements().UnlockAchievement(ArchivmentManager::CUBE_512);
    EXPECT_TRUE(platform::Log::Contains("Not Signed"));
    EXPECT_TRUE(desktop.Records().Achievements().empty());
    EXPECT_TRUE(desktop.Records().Scores().empty());

    // The desktop world is still alive at this point. The check on this world's records therefore
    // also shows that the manager in use belongs to the newer world.
    PhoneWorld phone(Resumed());
    phone.world.Frames(3);
    platform::Log::Clear();
    Achievements().UnlockAchievement(ArchivmentManager::KILLER);
    EXPECT_TRUE(platform::Log::Contains("Report Progress"));
    EXPECT_EQ(Progress(phone, ArchivmentManager::KILLER), 100);
}

TEST(Leaderboard, OnlyANewNormalBestReachesItAndReplacesTheReminders) {
    PhoneWorld w(Resumed());
    w.world.Frames(3);
    // Collects the texts of the score reminders, which share the identifier 1000. It reads the
    // records anew at each call, so a result taken before a score change is not updated by it.
    auto reminders = [&w] {
        std::vector<std::string> texts;
        for (const auto& n : w.Records().Notifications())
            if (n.id == 1000) texts.push_back(n.notification.text);
        return texts;
    };
    // A series is already scheduled after the first frames, naming a best of 0. Being fatal, this
    // check also protects the front() call that follows.
    ASSERT_EQ(reminders().size(), 14u);
    EXPECT_EQ(reminders().front(), "Try to beat your last score : 0");

    // The score goes from 0 to 128 and then to 256, so each call sets a new best and schedules a
    // new series. Were the old ones kept, there would be 42 reminders by now instead of 14.
    game::ScoreManager::instance->AddScore(128);
    game::ScoreManager::instance->AddScore(128);
    const auto texts = reminders();
    ASSERT_EQ(texts.size(), 14u) << "each new best replaces the series";
    for (const auto& t : texts) EXPECT_EQ(t, "Try to beat your last score : 256");
    const auto scores = w.Records().Scores();
    // Two new bests leave a single leaderboard record, which holds the later score.
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 256);

    std::vector<platform::NotificationRecord> series;
    for (const auto& n : w.Records().Notifications())
        if (n.id == 1000) series.push_back(n);
    // The first of the 14 reminders comes after 12 hours and the last after 168, which is 14 times
    // 12. Exact equality needs the clock to read the same as when the series was scheduled, so let
    // no time pass between AddScore and these checks. Front and back also rely on the records
    // keeping the order of scheduling.
    EXPECT_EQ(series.front().notification.fireTime, platform::Clock::Now().AddSeconds(12 * 3600))
        << "twelve hours after the call";
    EXPECT_EQ(series.back().notification.fireTime, platform::Clock::Now().AddSeconds(168 * 3600));
    EXPECT_EQ(series.back().notification.smallIcon, "icon_0");
    EXPECT_EQ(series.back().notification.largeIcon, "icon_1");
    EXPECT_EQ(series.back().channel, "default_channel");
}

TEST(Leaderboard, ArcadeBestsStayOffIt) {
    PhoneOptions o = Resumed();
    o.prefs = [](platform::PreferenceStore& p) {
        p.Set(GamePrefs::FIRST_TIME, 0);
        // Mode 1 is the arcade mode. It has to be stored before the world is built, so that the
        // game starts in it.
        p.Set(GamePrefs::GAME_MODE, 1);
    };
    PhoneWorld w(o);
    w.world.Frames(3);
    // 512 would be a new best in the normal mode. Here it must leave the leaderboard empty and the
    // start-up reminders naming 0.
    game::ScoreManager::instance->AddScore(512);
    EXPECT_TRUE(w.Records().Scores().empty());
    for (const auto& n : w.Records().Notifications())
        if (n.id == 1000) {
            EXPECT_EQ(n.notification.text, "Try to beat your last score : 0");
        }
}

TEST(Notifications, TheTournamentReminderAndTheTestOneKeepTheirOwnIdentifiers) {
    PhoneWorld w(Resumed());
    // The tournament's own schedule check has sent one for this Friday already.
    const platform::LocalDateTime friday{2027, 1, 8, 12, 0, 0, 5};
    // This repeats the date and time of the reminder already scheduled, so both records must carry
    // the same fire time, and the second adds to the first instead of replacing it.
    game::NotificationManager::instance->SendTournament(friday);
    // Between them, the form without an argument and the one with a text leave one test
    // notification and a renewed score series. The series still counts 14 and not 28, because it
    // takes the place of the earlier one.
    game::NotificationManager::instance->SendNotification();
    game::NotificationManager::instance->SendNotification("5");
    int tournament = 0, test = 0, score = 0;
    for (const auto& n : w.Records().Notifications()) {
        if (n.id == 1001) {
            ++tournament;
            EXPECT_EQ(n.notification.fireTime, friday);
            EXPECT_EQ(n.notification.text, "Ready for the Tournament?");
        } else if (n.id == 1000) {
            ++score;
        } else {
            // Whatever has neither of the two fixed identifiers lands here, so a stray
            // notification would show up in the title check or in the count.
            ++test;
            EXPECT_EQ(n.notification.title, "Hey you!\xF0\x9F\x98\x80");
        }
    }
    EXPECT_EQ(tournament, 2) << "a new score series leaves the tournament reminders alone";
    EXPECT_EQ(test, 1);
    EXPECT_EQ(score, 14);
    const auto channels = w.Records().Channels();
    // All the sends above share one channel, so sending again must not register another.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_EQ(channels[0].lockScreenVisibility, 0);
}

TEST(SignIn, SucceedsOnThePhoneAndAFailureWaitsForASignInMadeElsewhere) {
    {
        platform::Log::Clear();
        PhoneWorld w(Resumed());
        w.world.Frames(3);
        ASSERT_TRUE(game::GP_Manager::instance);
        EXPECT_TRUE(game::GP_Manager::instance->isConnectedToGooglePlayServices);
        EXPECT_TRUE(platform::Log::Contains("Sign in success"));
    }
    // `waitLine` is the log text that must be counted exactly once when the wait is over. The
    // second case ends in a success line although its first attempt was refused.
    struct Case {
        const char* name;
        bool phone;
        bool laterElsewhere;
        const char* waitLine;
    };
    const Case cases[] = {
        {"refused on the phone", true, false, "Sign in failed: "},
        {"refused, then signed in elsewhere", true, true, "Sign in success"},
        {"desktop", false, false, "Sign in failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is not part of a world and outlasts each one, so lines from the previous case
        // would spoil the count below.
        platform::Log::Clear();
        PhoneOptions o = Resumed(c.phone);
        // The refusal is set through the options because the sign-in attempt happens in the first
        // frames. The null check lets the same callback serve the desktop case, which fails with
        // its own NOT_AVAILABLE message.
        o.services = [](platform::Services& s) {
            if (auto* g = s.SimulatedGames()) g->SetSignInFails(true);
        };
        PhoneWorld w(o);
        w.world.Frames(3);
        EXPECT_FALSE(game::GP_Manager::instance->isConnectedToGooglePlayServices);
        const std::string message = c.phone ? platform::SimulatedGameServices::SIGN_IN_REFUSED
                                            : platform::DesktopGameServices::NOT_AVAILABLE;
        EXPECT_TRUE(platform::Log::Contains("Sign in failed: pas to corutine: " + message));
        if (c.laterElsewhere) {
            // The sign-in made elsewhere arrives three seconds into the wait, so it is the wait
            // that has to notice it, not the first attempt.
            w.world.Seconds(3);
            w.Services().SimulatedGames()->SetAuthenticated(true);
        }
        w.world.Seconds(11);
        EXPECT_EQ(platform::Log::Count(c.waitLine), 1);
        EXPECT_FALSE(game::GP_Manager::instance->isConnectedToGooglePlayServices)
            << "the wait changes no flag";
    }
}

TEST(RatePrompt, FiveStarsOpenTheStorePageAndALowerChoiceShowsTheThanks) {
    struct Case {
        const char* name;
        std::vector<int> stars;
        bool storePage;
    };
    // A five pressed after a two does not win back the store page, so the last star alone does not
    // decide. Pressing the button with no star chosen acts like five stars.
    const Case cases[] = {
        {"five stars", {5}, true},
        {"two, then five", {2, 5}, false},
        {"no star chosen", {}, true},
        {"four stars", {4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneWorld w(Resumed());
        // Starting from 1, and reading back with a default of 1, means the final 0 can only be a
        // value that the button's handler wrote.
        w.Prefs().Set(GamePrefs::ONE_TIME_RATE, 1);
        w.Named(panels::RATE_PANEL).SetActive(true);
        w.world.Frames(1);
        for (int s : c.stars) ASSERT_TRUE(w.Click(panels::RATE_STAR + std::to_string(s)));
        ASSERT_TRUE(w.Click(panels::RATE_BUTTON));
        const auto& urls = w.world.Engine().OpenedUrls();
        EXPECT_EQ(urls.size(), c.storePage ? 1u : 0u);
        if (c.storePage) {
            EXPECT_EQ(urls[0], w.Services().Config().StorePage());
        }
        // The store page closes the prompt, while the thanks appear with the prompt still open, so
        // both panels are expected to agree in every case.
        EXPECT_EQ(w.Shown(panels::RATE_PANEL), !c.storePage);
        EXPECT_EQ(w.Shown(panels::RATE_THANKS), !c.storePage);
        EXPECT_EQ(w.Prefs().GetInt(GamePrefs::ONE_TIME_RATE, 1), 0);
    }
}

TEST(RatePrompt, StarsLightUpToTheChoice) {
    PhoneWorld w(Resumed());
    w.Named(panels::RATE_PANEL).SetActive(true);
    w.world.Frames(1);
    // The name is wrapped in std::string because two C strings cannot be joined with +.
    ASSERT_TRUE(w.Click(std::string(panels::RATE_STAR) + "3"));
    for (int i = 1; i <= 5; ++i) {
        // The star names end in 1 to 5, so the loop index is the star's own number. With a choice
        // of 3, stars 1 to 3 are white and 4 and 5 are pale.
        const auto* star =
            w.Named(panels::RATE_STAR + std::to_string(i)).GetBehaviour<platform::Image>();
        // Lit: the star's own colours; unlit: a pale star, never a black hole.
        EXPECT_EQ(star->color == platform::Color::White(), i <= 3) << i;
        EXPECT_GT(star->color.r, 0.5f) << i;
    }
    ASSERT_TRUE(w.Click(panels::NOT_RATE_BUTTON));
    EXPECT_FALSE(w.Shown(panels::RATE_PANEL));
}

TEST(TuningPanel, IsHiddenAndDoesNothingWithoutTheDeveloperFlag) {
    PhoneWorld w(Resumed());
    EXPECT_FALSE(w.Shown(panels::DEVELOP_BUTTON));
    const float before = game::GameConstants::TIME_TO_PUSH;
    // The button that opens the panel is hidden, so the panel is forced open here. The click below
    // then reaches a live row, which shows that the row itself ignores presses without the flag.
    w.Named(panels::SETTING_PANEL).SetActive(true);
    ASSERT_TRUE(w.Click("CubeTimePushRight"));
    EXPECT_EQ(static_cast<float>(game::GameConstants::TIME_TO_PUSH), before);
}

TEST(TuningPanel, RowsChangeTheValuesTheNextThrowAndMergeUse) {
    PhoneOptions o = Resumed();
    o.developer = true;
    PhoneWorld w(o);
    ASSERT_TRUE(w.Click(panels::DEVELOP_BUTTON));
    EXPECT_TRUE(w.Shown(panels::SETTING_PANEL));
    EXPECT_EQ(w.TextOf("CubeTimePushValue"), "0.25");
    EXPECT_EQ(w.TextOf("CubeForceValue"), "45");
    // Each press adds 0.1, so three of them take 0.25 to 0.55. The check allows a small tolerance
    // because repeated float additions do not land exactly on the decimal value.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Click("CubeTimePushRight"));
    EXPECT_NEAR(game::GameConstants::TIME_TO_PUSH, 0.55f, 1e-5f);
    ASSERT_TRUE(w.Click("CubeForceRight"));
    EXPECT_EQ(w.TextOf("CubeForceValue"), "46") << "the row shows what the press left";
    EXPECT_EQ(w.TextOf("CubeTimePushValue"), "0.55");

    // The next throw flies at the new speed.
    w.world.Seconds(1);
    platform::SceneObject* launch = w.Spawner().TempCube().Get();
    ASSERT_NE(launch, nullptr);
    launch->GetBehaviour<game::Cube>()->OnTouchUp({});
    // The speed equals the tuned force of 46 and not the initial 45, so the throw uses the value
    // as it stands at release.
    EXPECT_NEAR(launch->GetBehaviour<platform::RigidBody>()->Velocity().z, 46.0f, 1e-4f);

    // The mass row reaches cubes made afterwards; a cube from before keeps its mass.
    const float mass = w.Spawner().cubePrefab->body.mass;
    // The row is called CubeGravity, yet what it raises by 1 is the body mass of the prefab. The
    // cube thrown above holds its own mass and keeps it.
    ASSERT_TRUE(w.Click("CubeGravityRight"));
    EXPECT_EQ(w.Spawner().cubePrefab->body.mass, mass + 1);
    EXPECT_EQ(launch->GetBehaviour<platform::RigidBody>()->Mass(), mass);

    // The camera moves along its own axes.
    platform::Camera* camera = platform::Camera::Main();
    // Position and up vector are copied before the press, and one press must add exactly one up
    // vector. If the camera is tilted, up also has a part along z, so a move along the world's y
    // axis would fail here.
    const platform::Vec3 at = camera->GetTransform().Position();
    const platform::Vec3 up = camera->GetTransform().Up();
    ASSERT_TRUE(w.Click("CameraYRight"));
    const platform::Vec3 moved = camera->GetTransform().Position();
    EXPECT_NEAR(moved.x - at.x, up.x, 1e-4f);
    EXPECT_NEAR(moved.y - at.y, up.y, 1e-4f);
    EXPECT_NEAR(moved.z - at.z, up.z, 1e-4f);
}

}  // namespace
