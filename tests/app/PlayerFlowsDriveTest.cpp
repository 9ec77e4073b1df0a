// Flows a player walks through, played through the drive protocol: each one once left the player
// stuck or the board wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include <iostream>
#include "game/automation/GameProbe.h"
#include "game/play/GameplayManager.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/engine/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/storage/JsonValue.h"
#include "scenes/SceneList.h"
#include "scenes/TournamentPanel.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::JsonValue;
using testing_support::BoardRecord;
using testing_support::TestWorld;

struct Setup {
    bool phone = false;
    /// The tuning panel's button is shown.
    bool developer = false;
    /// A Friday evening: the tournament is open.
    platform::LocalDateTime clock{2027, 1, 8, 18, 0, 0, 5};
};

class PlayerFlow {
public:
    explicit PlayerFlow(Setup setup = {})
        : world([&] {
              TestWorld::Options o;
              o.clock = setup.clock;
              if (setup.phone) o.platform = platform::RuntimePlatform::Android;
              return o;
          }()) {
        scenes::SceneSettings settings;
        settings.developer = setup.developer;
        scenes::RegisterScenes(world.Engine(), settings);
    }

    void Open(const std::string& scene) {
        world.Load(scene);
        world.Frames(1);
    }
    JsonValue Send(const std::string& line) {
        auto answer = JsonValue::Parse(drive.Handle(line));
        EXPECT_TRUE(answer) << line;
        if (!answer) return JsonValue();
        return std::move(*answer);
    }
    JsonValue State() { return Send(R"({"op":"state"})"); }
    bool Ok(const std::string& line) { return Send(line).Find("ok")->AsBool().value_or(false); }
    bool Click(const std::string& name) { return Ok(R"({"op":"click","name":")" + name + R"("})"); }
    void Seconds(double s) { Send(R"({"op":"seconds","s":)" + std::to_string(s) + "}"); }
    /// The next gameplay scene resumes this board (records as in the save file) in place of a
    /// starting pattern.
    void Board(const std::string& records) {
        ASSERT_TRUE(Ok(R"({"op":"setpref","key":"first_time","value":0})"));
        std::ofstream(world.DataDir() + "/CubeStorage.json") << R"({"Items":[)" << records << "]}";
    }

    /// How often the clip was played, as the audio system recorded it.
    int Heard(const std::string& clip) {
        int n = 0;
        for (const auto& play : world.Engine().GetAudio().History()) n += play.clip == clip;
        return n;
    }
    /// Throws the cube on the launch point down the field, by touch, `aside` pixels to the right.
    void Throw(float aside = 0) {
        const JsonValue launch = *State().Find("launch")->Find("position");
        const JsonValue at =
            Send(R"({"op":"screen","x":)" + std::to_string(*launch.Items()[0].AsDouble()) +
                 R"(,"y":)" + std::to_string(*launch.Items()[1].AsDouble()) + R"(,"z":)" +
                 std::to_string(*launch.Items()[2].AsDouble()) + "}");
        const double x = *at.Find("x")->AsDouble(), y = *at.Find("y")->AsDouble();
        const auto touch = [&](const char* phase, double atX) {
            return Ok(R"({"op":"touch","phase":")" + std::string(phase) + R"(","x":)" +
                      std::to_string(atX) + R"(,"y":)" + std::to_string(y) + "}");
        };
        ASSERT_TRUE(touch("began", x));
        ASSERT_TRUE(touch("moved", x + aside));
        ASSERT_TRUE(touch("ended", x + aside));
    }

    TestWorld world;
    platform::DriveProtocol drive{world.Engine(), world.Input(), &game::GameProbe::Fill};
};

TEST(PlayerFlows, JoiningTheTournamentDuringTheOpeningFadeOpensItsGame) {
    PlayerFlow p;
    p.Open("Splash");
    // The splash fades into "Main" at 2 s; near the end of the fade out the player joins.
    p.Seconds(2.45);
    ASSERT_EQ(p.State().Find("scene")->AsString(), "Main");
    ASSERT_TRUE(platform::Fade::IsFading());

    ASSERT_TRUE(p.Click("TournamentIcon"));
    ASSERT_TRUE(p.Click("TournamentStartButton"));
    p.Seconds(2);
    const JsonValue state = p.State();
    EXPECT_FALSE(platform::Fade::IsFading());
    EXPECT_EQ(state.Find("mode")->AsString(), "TOURNAMENT");
    EXPECT_EQ(state.Find("tournament")->Find("countingDown")->AsBool(), true);
    // The reloaded game has run for some 1.5 s; the game the splash opened would show 2.45 s.
    EXPECT_EQ(state.Find("elapsed")->AsString(), "00:00:01") << "the old game's timer runs on";
}

TEST(PlayerFlows, TheBackKeyPressedDuringAFadeGoesBackFromTheScreenItLeadsTo) {
    PlayerFlow p;
    p.Open("Start");
    ASSERT_TRUE(p.Click("NormalButton"));  // a cyan fade into a game
    p.Seconds(0.2);
    ASSERT_TRUE(platform::Fade::IsFading());
    ASSERT_TRUE(p.Ok(R"({"op":"key","key":"Escape"})"));
    p.Seconds(1);
    EXPECT_EQ(p.State().Find("scene")->AsString(), "Main");
    p.Seconds(1.5);  // the game's fade has gone, and the press leaves the game
    EXPECT_EQ(p.State().Find("scene")->AsString(), "Start");
}

TEST(PlayerFlows, AnEmptyPowerUpButtonOffersThePowerUpFromTheStore) {
    PlayerFlow p;
    p.Board("");
    ASSERT_TRUE(p.Ok(R"({"op":"setpref","key":"counter_bomb","value":0})"));
    p.Open("Main");
    ASSERT_TRUE(p.Click("BombButton"));
    JsonValue state = p.State();
    EXPECT_NE(state.Find("launch")->Find("type")->AsString(), "BOMB");
    ASSERT_EQ(state.Find("panels")->Items().size(), 1u);
    EXPECT_EQ(state.Find("panels")->Items()[0].Find("name")->AsString(), "StorePanel");
    ASSERT_TRUE(p.Click("OfferBomb"));
    ASSERT_TRUE(p.Click("StoreCloseButton"));
    ASSERT_TRUE(p.Click("BombButton"));
    state = p.State();
    EXPECT_EQ(state.Find("launch")->Find("type")->AsString(), "BOMB") << "bought, then placed";
    EXPECT_EQ(state.Find("powerUps")->Find("bomb")->Find("count")->AsInt64(), 2);
}

TEST(PlayerFlows, TheTuningPanelsRowsShowTheValueAPressLeaves) {
    PlayerFlow p({.developer = true});
    p.Open("Main");
    ASSERT_TRUE(p.Click("DevelopButton"));
    EXPECT_EQ(p.Heard("panel"), 1) << "the panel appeared without its sound";
    auto texts = [&p] {
        const JsonValue state = p.State();
        for (const JsonValue& panel : state.Find("panels")->Items())
            if (panel.Find("name")->AsString() == "SettingPanel")
                return panel.Find("texts")->Dump();
        return std::string();
    };
    ASSERT_NE(texts().find("\"0.25\""), std::string::npos) << texts();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(p.Click("CubeTimePushRight"));
    ASSERT_TRUE(p.Click("CubeForceLeft"));
    const std::string shown = texts();
    EXPECT_NE(shown.find("\"0.45\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"44\""), std::string::npos) << shown;
}

TEST(PlayerFlows, WhenTheTournamentEndsTheBestLineIsTheNormalModesAgain) {
    PlayerFlow p({.clock = {2027, 1, 9, 11, 59, 0, 6}});  // a minute before it closes
    ASSERT_TRUE(p.Ok(R"({"op":"setpref","key":"highscore","value":77})"));
    p.Open("Main");
    ASSERT_TRUE(p.Click("TournamentIcon"));
    ASSERT_TRUE(p.Click("TournamentStartButton"));
    p.Seconds(1.5);
    auto bestLine = [&p] {
        return p.world.Scene().Find("BestText")->GetBehaviour<platform::Text>()->text;
    };
    ASSERT_EQ(bestLine(), "Tournament: 0");
    // The count-down pill lies wholly on the screen.
    const auto pill =
        p.world.Scene()
            .Find(scenes::tournament::TIMER)
            ->GetBehaviour<platform::UiRect>()
            ->ScreenRect(p.world.Engine().ScreenWidth(), p.world.Engine().ScreenHeight());
    EXPECT_GE(pill.x, 0);
    EXPECT_LE(pill.x + pill.w, static_cast<float>(p.world.Engine().ScreenWidth()));
    p.Seconds(60);
    EXPECT_EQ(p.State().Find("mode")->AsString(), "NORMAL");
    EXPECT_EQ(bestLine(), "Best: 77");
}

TEST(PlayerFlows, TheLegacyHomeScreensAdvertisementCanBeClosedOnThePhone) {
    PlayerFlow p({.phone = true});
    ASSERT_TRUE(p.Ok(R"({"op":"setpref","key":"one_time_rate","value":1})"));
    // A 128 dropping onto a 128 as the game opens merges into 256, which offers a rewarded
    // advertisement.
    p.Board(BoardRecord(0, 5, 128) + "," + BoardRecord(0, 5, 128, 2.5f));
    p.Open("home");
    p.Seconds(1.6);  // the network loads
    ASSERT_TRUE(p.Click("HomeStartButton"));
    p.Seconds(2.5);
    ASSERT_EQ(p.State().Find("scene")->AsString(), "zentrik");
    ASSERT_FALSE(p.State().Find("rewardWindow")->IsNull());
    ASSERT_TRUE(p.Click("RewardAcceptButton"));
    p.Seconds(1.2);
    ASSERT_EQ(p.State().Find("advertisement")->Find("fullScreen")->AsString(), "rewarded");
    ASSERT_TRUE(p.Click("AdCloseButton"));
    p.Send(R"({"op":"frames","n":3})");
    const JsonValue state = p.State();
    EXPECT_TRUE(state.Find("advertisement")->Find("fullScreen")->IsNull());
    EXPECT_EQ(state.Find("loading")->AsBool(), false);
}

TEST(PlayerFlows, APowerUpPressedAfterABombWentOffKeepsTheLaunchPointToItself) {
    PlayerFlow p;
    p.Board(BoardRecord(0, -6, 64));  // close in front of the launch point
    for (const char* key : {"counter_bomb", "counter_heart"})
        ASSERT_TRUE(p.Ok(R"({"op":"setpref","key":")" + std::string(key) + R"(","value":3})"));
    p.Open("Main");
    ASSERT_TRUE(p.Click("BombButton"));
    p.Throw();
    p.Send(R"({"op":"frames","n":12})");  // the bomb has gone off, the next cube not yet due
    ASSERT_TRUE(p.State().Find("cubes")->Items().empty()) << "the bomb has not gone off yet";
    ASSERT_TRUE(p.Click("HeartButton"));
    p.Seconds(1);
    EXPECT_EQ(p.Heard("explosion"), 1) << "the bomb went off without a sound";
    const JsonValue state = p.State();
    EXPECT_EQ(state.Find("launch")->Find("type")->AsString(), "HEART");
    for (const JsonValue& cube : state.Find("cubes")->Items())
        EXPECT_NE(cube.Find("type")->AsString(), "PLAYER") << "a cube was put on the heart";
}

TEST(PlayerFlows, OnTheDesktopTheFirst128GivesTheCheeseSkinWithNoWindowOverTheGameOverCard) {
    PlayerFlow p;
    // Two 64s fall onto each other and merge into the first 128; the game ends at once.
    p.Board(BoardRecord(0, 2, 64) + "," + BoardRecord(0, 2, 64, 3));
    p.Open("Main");
    p.Seconds(0.5);
    game::GameplayManager::instance->SetGameOver(false);
    p.Seconds(1.5);
    const JsonValue prefs = p.Send(R"({"op":"prefs"})");
    const JsonValue* cheese = prefs.Find("prefs")->Find("cheese");
    ASSERT_NE(cheese, nullptr);
    EXPECT_EQ(cheese->AsInt64(), 1) << "the 128 gives the cheese skin";
    EXPECT_TRUE(p.State().Find("rewardWindow")->IsNull()) << "a reward window on the desktop";
    ASSERT_TRUE(p.Click("RestartButton"));
    p.Seconds(1);
    EXPECT_FALSE(p.State().Find("gameOver")->AsBool().value_or(true));
}

TEST(PlayerFlows, OnThePhoneNoRewardWindowStandsOverTheGameOverCard) {
    // The game ends before the window for the new cube is due, or while it is open.
    struct Case {
        int value;
        double endsAfter;
    };
    for (const Case c : {Case{64, 0.5}, Case{128, 0.5}, Case{64, 2.5}, Case{128, 2.5}}) {
        SCOPED_TRACE(testing::Message() << c.value << " ending after " << c.endsAfter << " s");
        const int value = c.value;
        PlayerFlow p({.phone = true});
        // Two equal cubes fall onto each other and merge: the window for the new cube is due a
        // second later.
        p.Board(BoardRecord(0, 2, value) + "," + BoardRecord(0, 2, value, 3));
        p.Open("Main");
        p.Seconds(c.endsAfter);
        if (c.endsAfter > 2) {
            ASSERT_FALSE(p.State().Find("rewardWindow")->IsNull()) << "no window was open";
        }
        game::GameplayManager::instance->SetGameOver(false);
        p.Seconds(1.5);
        const JsonValue state = p.State();
        EXPECT_TRUE(state.Find("gameOver")->AsBool().value_or(false));
        EXPECT_TRUE(state.Find("rewardWindow")->IsNull()) << "a window over the game-over card";
        if (value == 64) {
            const JsonValue prefs = p.Send(R"({"op":"prefs"})");
            const JsonValue* cheese = prefs.Find("prefs")->Find("cheese");
            ASSERT_NE(cheese, nullptr);
            EXPECT_EQ(cheese->AsInt64(), 1) << "the first 128 gives the cheese skin all the same";
        }
        ASSERT_TRUE(p.Click("RestartButton"));
        p.Seconds(1);
        EXPECT_FALSE(p.State().Find("gameOver")->AsBool().value_or(true));
        EXPECT_TRUE(p.State().Find("rewardWindow")->IsNull()) << "nor over the next game";
    }
}

TEST(PlayerFlows, DroppedHeavyCubesShowNoAimLineAndOnlyTheWaitingCubeDoes) {
    PlayerFlow p;
    p.Board("");
    p.Open("Main");
    ASSERT_TRUE(p.Ok(R"({"op":"key","key":"A"})"));  // a drop of wooden heavy cubes
    p.Seconds(0.5);
    const JsonValue state = p.State();
    EXPECT_TRUE(state.Find("launch")->Find("aimLine")->AsBool().value_or(false));
    const std::int64_t launch = *state.Find("launch")->Find("id")->AsInt64();
    int heavy = 0;
    for (const JsonValue& cube : state.Find("cubes")->Items()) {
        if (cube.Find("id")->AsInt64() == launch) continue;
        heavy += cube.Find("type")->AsString() == "HEAVY";
        EXPECT_FALSE(cube.Find("aimLine")->AsBool().value_or(true)) << cube.Dump();
    }
    EXPECT_GE(heavy, 1);
}

TEST(PlayerFlows, TheOldFieldsMergesScoreNothingInTheNewGame) {
    PlayerFlow p;
    p.Board(BoardRecord(0, -4, 2));
    p.Open("Main");
    ASSERT_EQ(p.State().Find("launch")->Find("value")->AsInt64(), 2);
    p.Throw();  // the 2 flies at the board's 2
    // The game ends as it flies (a cube over the line), and the player asks for a new field.
    game::GameplayManager::instance->SetGameOver(false);
    ASSERT_TRUE(p.Click("NewFieldButton"));
    p.Seconds(0.5);
    const JsonValue state = p.State();
    EXPECT_EQ(state.Find("score")->AsInt64(), 0);
    EXPECT_EQ(state.Find("best")->AsInt64(), 0);
    EXPECT_EQ(state.Find("coins")->AsInt64(), 1000);
}

TEST(PlayerFlows, ARestoredBoardLiesStillUntilSomethingTouchesIt) {
    // A board as a game leaves it once every cube has come to rest: a starting pattern and a few
    // throws, saved with the placements the physics gave them (tilts of a ten-millionth of a
    // radian, a hair into the floor).
    std::string records;
    std::size_t restored = 0;
    {
        PlayerFlow first;
        first.Open("Main");
        first.Seconds(12);
        for (int i = 0; i < 4; ++i) {
            first.Throw(static_cast<float>(i - 2) * 40);
            first.Seconds(3);
        }
        first.Seconds(6);
        const JsonValue state = first.State();
        const std::int64_t launch = *state.Find("launch")->Find("id")->AsInt64();
        for (const JsonValue& c : state.Find("cubes")->Items()) {
            if (c.Find("id")->AsInt64() == launch) continue;
            const auto& at = c.Find("position")->Items();
            const auto& q = c.Find("rotation")->Items();  // w, x, y, z
            records += std::string(restored++ ? "," : "") + R"({"position":{"x":)" + at[0].Dump() +
                       R"(,"y":)" + at[1].Dump() + R"(,"z":)" + at[2].Dump() +
                       R"(},"quaternion":{"x":)" + q[1].Dump() + R"(,"y":)" + q[2].Dump() +
                       R"(,"z":)" + q[3].Dump() + R"(,"w":)" + q[0].Dump() + R"(},"value":)" +
                       c.Find("value")->Dump() + "}";
        }
    }
    ASSERT_GE(restored, 8u);
    PlayerFlow p;
    p.Board(records);
    p.Open("Main");
    const JsonValue before = p.State();
    p.Seconds(1);
    const JsonValue after = p.State();
    const auto& was = before.Find("cubes")->Items();
    const auto& is = after.Find("cubes")->Items();
    ASSERT_EQ(was.size(), restored + 1);  // and the launch cube, the first
    ASSERT_EQ(is.size(), was.size());
    for (std::size_t i = 1; i < was.size(); ++i) {
        SCOPED_TRACE(i);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(*is[i].Find("position")->Items()[k].AsDouble(),
                        *was[i].Find("position")->Items()[k].AsDouble(), 1e-5);
    }
}

}  // namespace
