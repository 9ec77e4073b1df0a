// The weekly tournament: its window on a table of local times under two time zones, joining,
// the result and its one payment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <locale>
#include <optional>
#include <string>

#include "game/persistence/StorageManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/TournamentState.h"
#include "game/rules/Wallet.h"
#include "game/tournament/TournamentElement.h"
#include "game/tournament/TournamentManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Files.h"
#include "scenes/TournamentPanel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GameConstants;
using game::GamePrefs;
using game::TournamentManager;
using game::TournamentState;
using GAME_MODE = GameConstants::GAME_MODE;
namespace names = scenes::tournament;

/// Runs a test under the time zone `tz` and puts the previous one back afterwards.
class ZoneScope {
public:
    // Changes the environment of the whole process, so scopes must not overlap on different
    // threads.
    explicit ZoneScope(const char* tz) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read the changed variable, so that local time conversions use the
        // new zone.
        tzset();
    }
    ~ZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when the variable was not set at all. The destructor then removes it again instead of
    // leaving an empty value, which would not be the same state.
    std::optional<std::string> old_;
};

/// The instant at which the zone in force shows this local time.
std::int64_t InstantOf(int y, int mo, int d, int h, int mi, int s) {
    // The structure counts years from 1900 and months from 0, so March 2027 is stored as year 127,
    // month 2.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether summer time applies on that date. A fixed 0 or
    // 1 could put the result an hour off in the zone that changes its clock.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

/// A scene with the tournament, the board store and an empty "Main" to fade to.
struct TournamentScene {
    /// The local clock reads `local` (no zone), or the zone's time at `instant`.
    explicit TournamentScene(std::optional<std::int64_t> instant = std::nullopt,
                             const std::function<void(platform::PreferenceStore&)>& prefs = {},
                             std::optional<platform::LocalDateTime> local = std::nullopt) {
        // Preferences and clock are set before the scene loads, because the tournament reads both
        // when it starts. With neither time given, the clock is left as it is; if both were given,
        // the fixed local time would be set last.
        if (prefs) prefs(world.Engine().GetPrefs());
        if (instant) world.Engine().GetClock().UseInstant(*instant, world.Engine().GetTime().time);
        if (local) world.Engine().GetClock().UseFixed(*local, world.Engine().GetTime().time);
        // Joining fades to a scene of this name, so one has to be registered for the load to
        // succeed.
        world.Engine().RegisterScene("Main", [](platform::Scene& s) { s.CreateObject("Field"); });
        world.Load("Tournament", [](platform::Scene& s) {
            // The board store must be present because joining empties the board file.
            s.CreateObject("StorageManager").AddBehaviour<game::StorageManager>();
            scenes::BuildTournament(s, {1, 0}, {1, 0}, {-40, 40});
        });
        world.Frames(1);
    }
    TournamentManager& Manager() { return *TournamentManager::instance; }
    platform::SceneObject& Named(const char* name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Takes the parents into account: an object inside a hidden panel counts as hidden even if it
    // is itself switched on.
    bool Shown(const char* name) { return Named(name).ActiveInHierarchy(); }
    std::string Text(const char* name) { return Named(name).GetBehaviour<platform::Text>()->text; }
    bool Click(const char* name) {
        platform::SceneObject* o = world.Scene().Find(name);
        return o && o->GetBehaviour<platform::Button>()->Click();
    }
    int Coins() { return game::Wallet::Coins(); }

    testing_support::TestWorld world;
};

// The name labels failures; the other text is the value for the TZ variable.
struct Zone {
    const char* name;
    const char* tz;
};
/// Plain UTC, and a zone whose clock goes forward on a Friday at 15:00 (the last Friday of
/// March, 2027-03-26) and back on a Saturday at 06:00 (the last Saturday of October).
constexpr Zone ZONES[] = {{"UTC", "UTC0"},
                          {"summer time on Friday", "FRI-2FDT,M3.5.5/15,M10.5.6/6"}};

// Starts the scene at each local time in both zones and checks the first tick, the tick one second
// later and the loss, if there is one.
TEST(TournamentWindow, ATableOfLocalTimesUnderTwoZones) {
    // 2027-03-26 is a Friday. Texts: the first tick's and the next one's, in plain UTC and in
    // the zone that skips 15:00 to 16:00 that afternoon; empty: no tick.
    const struct {
        const char* name;
        // Day of March and local time of day. The instant is worked out from them in the zone
        // under test.
        int day, h, mi, s;
        bool joined;
        bool open;
        // The text has no place for days, so the full 24 hours at Friday noon in UTC show as
        // 00:00:00. In the other zone one hour is skipped, and the same noon shows 23:00:00. From
        // 20:00 on, both zones have 16 hours left.
        const char *first, *second, *firstShifted, *secondShifted;
        // A joined player loses when 3 s or less remain. From 11:59:56 the first tick shows 4 s
        // and the next one, at 3 s, brings the loss; from 11:59:57 the first tick already does.
        bool loses;
    } cases[] = {
        {"Friday 11:59:59 is closed", 26, 11, 59, 59, false, false, "", "", "", "", false},
        {"Friday 12:00:00 opens until Saturday 12:00:00", 26, 12, 0, 0, false, true, "00:00:00",
         "23:59:59", "23:00:00", "22:59:59", false},
        {"Friday 14:00, before the change", 26, 14, 0, 0, true, true, "22:00:00", "21:59:59",
         "21:00:00", "20:59:59", false},
        {"Friday 20:00, after it", 26, 20, 0, 0, false, true, "16:00:00", "15:59:59", "16:00:00",
         "15:59:59", false},
        {"Saturday 11:59:56 has 4 s", 27, 11, 59, 56, true, true, "00:00:04", "00:00:03",
         "00:00:04", "00:00:03", true},
        {"Saturday 11:59:57 loses at once", 27, 11, 59, 57, true, true, "00:00:03", "", "00:00:03",
         "", true},
        {"Saturday 12:00:00 is closed", 27, 12, 0, 0, false, false, "", "", "", "", false},
        {"Saturday 12:00:00 loses a running tournament", 27, 12, 0, 0, true, false, "00:00:00", "",
         "00:00:00", "", true},
    };
    for (const Zone& zone : ZONES) {
        ZoneScope scope(zone.tz);
        // Selects the pair of expected texts: the second zone loses an hour on that Friday
        // afternoon.
        const bool shifted = std::string(zone.tz) != "UTC0";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone.name) + ": " + c.name);
            TournamentScene t(InstantOf(2027, 3, c.day, c.h, c.mi, c.s),
                              [&c](platform::PreferenceStore& prefs) {
                                  prefs.Set(GamePrefs::TOURNAMENT_START, c.joined ? 1 : 0);
                                  prefs.Set(GamePrefs::GAME_MODE, c.joined ? 2 : 1);
                              });
            // A player who joined gets a tick even when the window has closed, because the loss
            // still has to be delivered.
            const bool ticking = c.open || c.joined;
            // A losing case without a second text loses on its first tick, before anything can be
            // checked. Icon and label are then hidden from the start.
            const bool lostAtOnce = c.loses && *c.second == 0;
            EXPECT_EQ(t.Shown(names::ICON), ticking && !lostAtOnce);
            // The count-down label shows only for a player who joined, until the result.
            EXPECT_EQ(t.Shown(names::TIMER), c.joined && !lostAtOnce);
            if (!ticking) {
                EXPECT_FALSE(t.Manager().IsCountingDown());
                continue;
            }
            EXPECT_EQ(t.Manager().time, shifted ? c.firstShifted : c.first);
            // Without a second text no further tick is expected, so no time is run.
            if (*c.second) {
                t.world.Seconds(1.0);
                EXPECT_EQ(t.Manager().time, shifted ? c.secondShifted : c.second);
            }
            EXPECT_EQ(t.Manager().IsCountingDown(), !c.loses);
            // A loss opens the result panel, hides the count-down label, ends the participation,
            // sets the finish flag and puts the mode back to normal.
            if (c.loses) {
                EXPECT_TRUE(t.Shown(names::PANEL));
                EXPECT_FALSE(t.Shown(names::TIMER));
                EXPECT_EQ(t.Text(names::DESCRIPTION), "Luck for the next, you got: \n100 coins");
                EXPECT_FALSE(TournamentState::Joined());
                EXPECT_TRUE(TournamentState::Finished());
                EXPECT_EQ(GameConstants::gameMode(), GAME_MODE::NORMAL);
            }
        }
    }
}

// The finish flag keeps a closed tournament from being offered again on the same weekend, and
// clearing it on the other days makes room for the next one.
TEST(TournamentWindow, SundayToThursdayClearTheFinishFlagFridayAndSaturdayKeepIt) {
    // In March 2027 the 28th is a Sunday, the 25th a Thursday, the 26th a Friday and the 27th a
    // Saturday, so the days on both edges of the clearing range are tried.
    const struct {
        int day;
        bool kept;
    } cases[] = {{28, false}, {25, false}, {26, true}, {27, true}};
    for (const Zone& zone : ZONES) {
        ZoneScope scope(zone.tz);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone.name) + ", March " + std::to_string(c.day));
            // At 9:00 the Friday window has not opened and the Saturday one has not closed, so the
            // flag must survive on both sides of the opening.
            TournamentScene t(InstantOf(2027, 3, c.day, 9, 0, 0), [](platform::PreferenceStore& p) {
                p.Set(GamePrefs::TOURNAMENT_FINISH, 1);
            });
            EXPECT_EQ(TournamentState::Finished(), c.kept);
        }
    }
}

// The end of the window must reset the mode only for a player who took part.
TEST(TournamentWindow, ANeverJoinedPlayerKeepsTheirModeWhenTheWindowCloses) {
    // An arcade game open over Saturday noon: its waves go on.
    TournamentScene t(
        std::nullopt,
        [](platform::PreferenceStore& p) {
            p.Set(GamePrefs::GAME_MODE, static_cast<int>(GAME_MODE::ARCADE));
        },
        platform::LocalDateTime{2027, 3, 27, 11, 59, 50, 6});
    // Carries the clock from 11:59:50 to Saturday noon, the moment the window closes.
    t.world.Seconds(10);
    EXPECT_FALSE(t.Manager().IsCountingDown());
    EXPECT_EQ(GameConstants::gameMode(), GAME_MODE::ARCADE);
    // The flag is set although the player did not join, so it tells that the window is over, not
    // that a tournament was played.
    EXPECT_TRUE(TournamentState::Finished());
}

// Follows the whole way in: the icon opens the invitation, the start button stores the
// participation, and the game scene follows after a fade.
TEST(TournamentJoin, JoiningClearsTheBoardSetsTheModeAndFadesRedToMain) {
    TournamentScene t(std::nullopt, {}, platform::LocalDateTime{2027, 3, 26, 18, 0, 0, 5});
    const std::string board = t.world.DataDir() + "/CubeStorage.json";
    // The file is given some content first, as otherwise its clearing could not be seen.
    std::ofstream(board) << R"({"Items":[]})";
    ASSERT_TRUE(t.Click(names::ICON));
    EXPECT_TRUE(t.Shown(names::PANEL));
    EXPECT_TRUE(t.Shown(names::START_BUTTON));
    EXPECT_EQ(t.Text(names::DESCRIPTION),
              "Do you want to participate? \n Get the cube: 262,144  in less than 24 hours to "
              "obtained 2,000 coins");
    ASSERT_TRUE(t.Click(names::START_BUTTON));
    EXPECT_TRUE(TournamentState::Joined());
    EXPECT_EQ(GameConstants::gameMode(), GAME_MODE::TOURNAMENT);
    // The fallback text tells a file that was emptied, as required, from one that was deleted or
    // cannot be read.
    EXPECT_EQ(platform::Files::ReadText(board).value_or("?"), "");
    // Participation, mode and board are settled at the click, while the scene change is still to
    // come. After 0.6 s the fade has reached the new scene.
    EXPECT_TRUE(platform::Fade::IsFading());
    t.world.Seconds(0.6);
    EXPECT_EQ(t.world.Scene().Name(), "Main");
}

// At 20:00 on Friday, 16 hours remain until Saturday noon. The panel and the separate timer label
// must show the same time.
TEST(TournamentJoin, WhileRunningTheIconShowsTimeLeftInsteadOfTheInvitation) {
    TournamentScene t(
        std::nullopt, [](platform::PreferenceStore& p) { p.Set(GamePrefs::TOURNAMENT_START, 1); },
        platform::LocalDateTime{2027, 3, 26, 20, 0, 0, 5});
    ASSERT_TRUE(t.Click(names::ICON));
    // One frame is run after the click before the texts are read.
    t.world.Frames(1);
    EXPECT_FALSE(t.Shown(names::START_BUTTON));
    EXPECT_EQ(t.Text(names::DESCRIPTION), "The Tournament ends in: 16:00:00");
    EXPECT_EQ(t.Text("TournamentTimer"), "16:00:00");
}

// The clock stands one minute before the window closes, so the later wait of 90 s crosses the end
// and would bring a loss if the countdown were still alive.
TEST(TournamentResult, AWinPaysOnceAndStopsTheCountDown) {
    TournamentScene t(
        std::nullopt,
        [](platform::PreferenceStore& p) {
            p.Set(GamePrefs::TOURNAMENT_START, 1);
            p.Set(GamePrefs::GAME_MODE, 2);
            p.Set(GamePrefs::COINS, 500);
        },
        platform::LocalDateTime{2027, 3, 27, 11, 59, 0, 6});
    // The win is reported directly, without a cube having to be made.
    t.Manager().Win();
    EXPECT_EQ(t.Text(names::DESCRIPTION),
              "Congratulations you got the cube: 262144\n Obtain: 2000 coins");
    EXPECT_TRUE(t.Shown(names::FINISH_BUTTON));
    EXPECT_FALSE(t.Shown(names::START_BUTTON));
    EXPECT_FALSE(t.Manager().IsCountingDown());
    EXPECT_EQ(GameConstants::gameMode(), GAME_MODE::NORMAL);
    // Nothing is paid until the player closes the result.
    EXPECT_EQ(t.Coins(), 500);
    ASSERT_TRUE(t.Click(names::FINISH_BUTTON));
    EXPECT_EQ(t.Coins(), 2500);
    EXPECT_FALSE(t.Shown(names::PANEL));
    // Past the end of the window no loss follows, and closing the result again pays nothing.
    t.world.Seconds(90);
    EXPECT_FALSE(t.Shown(names::PANEL));
    // The panel is shown once more by force to prove that closing it a second time finds no reward
    // left to pay.
    t.Named(names::PANEL).SetActive(true);
    ASSERT_TRUE(t.Click(names::CLOSE_BUTTON));
    EXPECT_EQ(t.Coins(), 2500);
    EXPECT_EQ(t.Manager().PendingReward(), 0);
}

// The reward is held back until the result is closed, so each way of losing the panel has to pay
// it: 500 + 2000 = 2500, once.
TEST(TournamentResult, AResultPanelThatGoesAwayWithoutItsButtonsStillPaysOnce) {
    const struct {
        const char* name;
        std::function<void(TournamentScene&)> leave;
    } cases[] = {
        // What the back key does to an open panel.
        {"hidden", [](TournamentScene& t) { t.Named(names::PANEL).SetActive(false); }},
        {"scene ended with the panel up",
         [](TournamentScene& t) {
             // The scene is replaced at once, without a fade, while the panel is still up. The
             // reward must be paid as the old scene goes down.
             t.world.Engine().LoadSceneNow("Main");
             t.world.Frames(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentScene t(std::nullopt,
                          [](platform::PreferenceStore& p) { p.Set(GamePrefs::COINS, 500); });
        // Ends the tournament directly with a result text and a reward of 2000, which stays
        // pending for now.
        t.Manager().EndGame("x", 2000);
        EXPECT_EQ(t.Coins(), 500);
        c.leave(t);
        EXPECT_EQ(t.Coins(), 2500);
        // The new balance must also be in the preferences, not just in the running wallet.
        EXPECT_EQ(t.world.Engine().GetPrefs().GetInt(GamePrefs::COINS, 0), 2500);
    }
}

// 2147483000 + 2000 would exceed the largest 32-bit signed value by 1353. The balance must stop at
// that value instead of wrapping to a negative one.
TEST(TournamentResult, TheRewardSaturatesAtTheLargestBalance) {
    TournamentScene t(std::nullopt,
                      [](platform::PreferenceStore& p) { p.Set(GamePrefs::COINS, 2147483000); });
    t.Manager().EndGame("x", 2000);
    t.Manager().CollectReward();
    EXPECT_EQ(t.Coins(), 2147483647);
}

// The table covers a number too short for a comma, groups filled with zeros, zero itself and a
// negative number, whose sign must not count as a digit.
TEST(TournamentText, GroupedNumbersUseCommasUnderAnyLocale) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{262144, "262,144"},    {2000, "2,000"},   {999, "999"},
                 {1000000, "1,000,000"}, {-1234, "-1,234"}, {0, "0"}};
    // German groups digits with a dot and French with a space, so a form taken from the global
    // locale would differ from the expected commas.
    for (const char* name : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(name);
        try {
            // Constructing a locale by name throws a runtime_error when the system does not have
            // it.
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            continue;  // not installed here; the form does not depend on it anyway
        }
        for (const auto& c : cases) EXPECT_EQ(TournamentManager::Grouped(c.value), c.text);
    }
    // The global locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::locale::global(std::locale::classic());
}

}  // namespace
