// The front screens played through the drive protocol: every control by name, and what the
// state answer says about panels, switches, the tournament, the skins and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "game/automation/GameProbe.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiRect.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

using platform::JsonValue;

namespace {

// Drives the menu screens by control name and compares the protocol's state answer with the scene
// objects and the audio history behind it. Open has to come first in a test: it registers the
// scenes, loads one and runs a frame. Click and Ok then reduce an answer to its "ok" flag, while
// State, Panel and Lists read the snapshot. A click runs no frames of its own in these tests'
// reckoning, so they can read an animation's starting value straight after it and then step the
// world by hand. The services test builds its own world for each platform instead.
class FrontDrive : public ::testing::Test {
protected:
    void Open(const std::string& scene) {
        scenes::RegisterScenes(world.Engine(), {});
        world.Load(scene);
        world.Frames(1);
    }
    JsonValue Send(const std::string& line) {
        auto answer = JsonValue::Parse(drive.Handle(line));
        EXPECT_TRUE(answer) << line;
        return answer.value_or(JsonValue());
    }
    JsonValue State() { return Send(R"({"op":"state"})"); }
    bool Ok(const std::string& line) { return Send(line).Find("ok")->AsBool().value_or(false); }
    // The name is spliced in unescaped, so it must hold no quote or backslash.
    bool Click(const std::string& name) { return Ok(R"({"op":"click","name":")" + name + R"("})"); }
    static bool Lists(const JsonValue& array, const std::string& name) {
        const auto& items = array.Items();
        return std::any_of(items.begin(), items.end(),
                           [&](const JsonValue& v) { return v.AsString() == name; });
    }
    // The result points into the given state, so that state has to be a live local and must not be
    // reassigned while the pointer is in use. Null means no panel of that name is listed.
    static const JsonValue* Panel(const JsonValue& state, const std::string& name) {
        for (const JsonValue& p : state.Find("panels")->Items())
            if (p.Find("name")->AsString() == name) return &p;
        return nullptr;
    }

    testing_support::TestWorld world{[] {
        testing_support::TestWorld::Options o;
        o.clock = {2027, 1, 8, 18, 0, 0, 5};  // a Friday evening: the tournament is open
        return o;
    }()};
    // Must follow world, whose engine and input its constructor takes.
    platform::DriveProtocol drive{world.Engine(), world.Input(), &game::GameProbe::Fill};
};

TEST_F(FrontDrive, TheStartScreensControlsAndStateThroughTheProtocol) {
    Open("Start");
    JsonValue state = State();
    for (const char* name : {"NormalButton", "ArcadeButton", "SkinsButton", "StoreButton",
                             "LinkButton", "MusicToggle", "SoundToggle", "TournamentIcon"})
        EXPECT_TRUE(Lists(*state.Find("controls"), name)) << name;
    EXPECT_TRUE(state.Find("tournament")->Find("windowOpen")->AsBool().value_or(false));
    EXPECT_EQ(state.Find("tournament")->Find("timeLeft")->AsString(), "18:00:00");
    EXPECT_TRUE(state.Find("panels")->Items().empty());

    // A switch flips by name and says where it ended.
    JsonValue flipped = Send(R"({"op":"click","name":"MusicToggle"})");
    // The click's own answer carries the new position, and the state below has to agree with it.
    EXPECT_EQ(flipped.Find("on")->AsBool(), false);
    EXPECT_EQ(State().Find("switches")->Find("music")->AsBool(), false);

    ASSERT_TRUE(Click("TournamentIcon"));
    state = State();
    const JsonValue* panel = Panel(state, "TournamentPanel");
    ASSERT_NE(panel, nullptr);
    // The whole text must match, including the line break and the doubled space.
    EXPECT_TRUE(Lists(*panel->Find("texts"),
                      "Do you want to participate? \n Get the cube: 262,144  "
                      "in less than 24 hours to obtained 2,000 coins"));
    EXPECT_TRUE(Lists(*state.Find("controls"), "TournamentStartButton"));
    ASSERT_TRUE(Click("TournamentCloseButton"));

    ASSERT_TRUE(Click("StoreButton"));
    state = State();
    ASSERT_NE(Panel(state, "StorePanel"), nullptr);
    EXPECT_EQ(state.Find("store")->Find("offers")->Items().size(), 4u);
    ASSERT_TRUE(Click("OfferAll"));
    state = State();
    // The balance starts at 1000, as the next test reads off the label, so this offer takes 800
    // coins and brings three bombs.
    EXPECT_EQ(state.Find("balance")->AsDouble(), 200);
    EXPECT_EQ(state.Find("store")->Find("bombs")->AsDouble(), 3);
}

// The balance changes at once while its label counts down over time, so the two are checked
// separately: 1000 to 700 for the bombs, then 700 to 400 for the heart.
TEST_F(FrontDrive, AStorePurchasePopsTheCountSoundsAndCountsTheCoinsDown) {
    Open("Start");
    ASSERT_TRUE(Click("StoreButton"));
    // Looks the label up once the store is open. The pointers are used up to the end of the test,
    // across a close and a reopening, which works because the scene is not reloaded.
    const auto label = [&](const char* name) {
        return world.Scene().Find(name)->GetBehaviour<platform::Text>();
    };
    platform::Text* coins = label("StoreCoinText");
    platform::Text* bombs = label("StoreBombText");
    platform::Text* hearts = label("StoreHeartText");
    // Taken before the purchase, as the resting size that the pop must leave and come back to.
    const float size = bombs->fontSize;
    ASSERT_EQ(coins->text, "1000");

    ASSERT_TRUE(Click("OfferBomb"));
    EXPECT_EQ(State().Find("balance")->AsDouble(), 700);
    EXPECT_EQ(bombs->text, "3");
    EXPECT_GT(bombs->fontSize, size) << "the bought count does not pop";
    EXPECT_EQ(hearts->fontSize, size) << "a count not bought pops";
    int heard = 0;
    // Each comparison adds 0 or 1, so this counts the plays of that one clip.
    for (const auto& play : world.Engine().GetAudio().History()) heard += play.clip == "coins";
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(coins->text, "1000") << "the coins jump instead of counting down";
    // Lands inside the count, so the label must lie strictly between 700 and 1000. The two seconds
    // further down take it past the end.
    world.Seconds(1.5);
    const int midway = std::stoi(coins->text);
    EXPECT_GT(midway, 700);
    EXPECT_LT(midway, 1000);
    EXPECT_EQ(bombs->fontSize, size) << "the pop does not settle";
    world.Seconds(2);
    EXPECT_EQ(coins->text, "700");

    // Closed during a count, the store opens again on the balance as it is.
    ASSERT_TRUE(Click("OfferHeart"));
    ASSERT_TRUE(Click("StoreCloseButton"));
    ASSERT_TRUE(Click("StoreButton"));
    // Two frames are far too few for a count from 700 to 400, so the label can read 400 only if
    // reopening sets it outright.
    world.Frames(2);
    EXPECT_EQ(coins->text, "400");
    EXPECT_EQ(hearts->fontSize, size);
}

TEST_F(FrontDrive, APanelThatAppearsMakesItsSoundOnEveryOpening) {
    // Counts over the whole audio history, so the expected numbers add up through the test: 0, 1,
    // 1, 2, 3.
    const auto heard = [&] {
        int n = 0;
        for (const auto& play : world.Engine().GetAudio().History()) n += play.clip == "panel";
        return n;
    };
    Open("Start");
    EXPECT_EQ(heard(), 0) << "a scene that opens with no panel shown";
    ASSERT_TRUE(Click("StoreButton"));
    EXPECT_EQ(heard(), 1);
    ASSERT_TRUE(Click("StoreCloseButton"));
    EXPECT_EQ(heard(), 1) << "closing is not appearing";
    ASSERT_TRUE(Click("TournamentIcon"));
    EXPECT_EQ(heard(), 2);
    ASSERT_TRUE(Click("TournamentCloseButton"));
    ASSERT_TRUE(Click("StoreButton"));
    EXPECT_EQ(heard(), 3);
}

TEST_F(FrontDrive, PanelsPopInAndPressesSpringWithoutTakingTapsAway) {
    // Maps each moving object's name to its scale; an empty map means nothing is in motion. A
    // scale that is no number becomes -1, outside every range tested.
    const auto motion = [](const JsonValue& state) {
        std::map<std::string, double> out;
        for (const JsonValue& m : state.Find("motion")->Items())
            out[std::string(m.Find("name")->AsString().value_or(""))] =
                m.Find("scale")->AsDouble().value_or(-1);
        return out;
    };
    // Gives -1 when the panel is not listed, so a closed store cannot pass a scale check.
    const auto storeScale = [&] {
        const JsonValue state = State();
        const JsonValue* store = Panel(state, "StorePanel");
        return store ? store->Find("scale")->AsDouble().value_or(-1) : -1;
    };
    Open("Start");
    world.Seconds(1);
    EXPECT_TRUE(motion(State()).empty()) << "the buttons' pop as the screen appears has ended";

    // A finger comes down near the edge of the store button: the button springs, drawn smaller,
    // and the finger let go where it came down still opens the store.
    const platform::UiRect::Rect button =
        world.Scene()
            .Find("StoreButton")
            ->GetBehaviour<platform::UiRect>()
            ->ScreenRect(world.Engine().ScreenWidth(), world.Engine().ScreenHeight());
    // The tail shared by both touches, from the comma to the closing brace. The point lies at 99%
    // of the width: a button shrunk about its middle to 0.95 ends at 97.5%, so a hit test against
    // the drawn size would miss the release.
    const std::string at = R"(,"x":)" + std::to_string(button.x + button.w * 0.99f) + R"(,"y":)" +
                           std::to_string(button.y + button.h / 2) + "}";
    ASSERT_TRUE(Ok(R"({"op":"touch","phase":"began")" + at));
    world.Frames(2);
    // Indexing a name that is not in the map gives 0, so a button without a spring fails the lower
    // bound.
    const double pressed = motion(State())["StoreButton"];
    EXPECT_GT(pressed, 0.88);
    EXPECT_LT(pressed, 0.97);
    ASSERT_TRUE(Ok(R"({"op":"touch","phase":"ended")" + at));
    // Read before any frame has run, so this is the scale the opening starts from.
    EXPECT_NEAR(storeScale(), 0.6, 1e-3) << "the store opens small";
    world.Frames(2);
    // Two frames on, the panel must be on its way: larger than 0.6 but not yet full size.
    const double opening = storeScale();
    EXPECT_GT(opening, 0.7);
    EXPECT_LT(opening, 0.95);
    world.Seconds(0.5);
    EXPECT_DOUBLE_EQ(storeScale(), 1);
    EXPECT_TRUE(motion(State()).empty());
    EXPECT_DOUBLE_EQ(world.Scene().Find("StoreButton")->GetTransform().LocalScale().x, 1)
        << "the spring came back to the button's size";

    // Closed while it opens, it opens small again, not half-way.
    ASSERT_TRUE(Click("StoreCloseButton"));
    ASSERT_TRUE(Click("StoreButton"));
    // Five frames leave the opening unfinished. The reopening below must start from 0.6 again and
    // not from the scale reached here.
    world.Frames(5);
    ASSERT_TRUE(Click("StoreCloseButton"));
    ASSERT_TRUE(Click("StoreButton"));
    EXPECT_NEAR(storeScale(), 0.6, 1e-3);
    world.Seconds(0.5);

    // Coins spent: the store's balance pops, and the offer's button springs.
    ASSERT_TRUE(Click("OfferBomb"));
    // Again read with no frame in between, so both scales are starting values: 0.75 for the
    // balance and 0.9 for the pressed button.
    std::map<std::string, double> moving = motion(State());
    EXPECT_NEAR(moving["StoreBalance"], 0.75, 1e-3);
    EXPECT_NEAR(moving["OfferBomb"], 0.9, 1e-3);
    world.Seconds(0.5);
    EXPECT_TRUE(motion(State()).empty());
}

TEST_F(FrontDrive, TheMouseWheelScrollsTheSkinsListItStandsOver) {
    Open("Skins");
    const auto* list = world.Scene().Find("SkinsList")->GetBehaviour<platform::ScrollList>();
    // The list must be able to move further than the 240 expected below, or its lower end would
    // cut the first scroll short.
    ASSERT_GT(list->MaxScroll(), 240);
    const auto wheel = [&](float y, float notches) {
        return Ok(R"({"op":"wheel","x":270,"y":)" + std::to_string(y) + R"(,"notches":)" +
                  std::to_string(notches) + "}");
    };
    ASSERT_TRUE(wheel(600, -2));  // towards the player: further down the list
    // Two notches move the list by 240, so one notch is 120.
    EXPECT_EQ(list->scroll, 240);
    // The command is still answered with ok when the pointer is off the list; only the scroll
    // position shows that nothing moved.
    ASSERT_TRUE(wheel(40, -2));  // over the title, not the list
    EXPECT_EQ(list->scroll, 240);
    ASSERT_TRUE(wheel(600, 5));
    // Five notches up would be 600, from 240 to -360, and the position is held at 0.
    EXPECT_EQ(list->scroll, 0) << "the top of the list is as far as it goes";
    // Without "notches" the command is refused.
    EXPECT_FALSE(Ok(R"({"op":"wheel","x":270,"y":600})"));
}

// Runs the same steps on both platforms, each in a fresh world, since the platform is among the
// options a world is constructed with.
TEST(FrontDriveServices, TheServicesScreensOpenFromTheStartScreenOnlyWhereThereAreServices) {
    for (const auto where :
         {platform::RuntimePlatform::Android, platform::RuntimePlatform::Desktop}) {
        const bool phone = where == platform::RuntimePlatform::Android;
        SCOPED_TRACE(phone ? "phone" : "desktop");
        testing_support::TestWorld::Options o;
        o.platform = where;
        testing_support::TestWorld world(std::move(o));
        platform::DriveProtocol drive{world.Engine(), world.Input(), &game::GameProbe::Fill};
        const auto send = [&](const std::string& line) {
            return JsonValue::Parse(drive.Handle(line)).value_or(JsonValue());
        };
        // A screen value that is no string shows as "?", which matches none of the expected names.
        const auto screen = [&] {
            const JsonValue state = send(R"({"op":"state"})");
            return std::string(state.Find("services")->Find("screen")->AsString().value_or("?"));
        };
        scenes::RegisterScenes(world.Engine(), {});
        world.Load("Start");
        world.Frames(1);
        // Copied, since the answer it comes from is a temporary.
        const JsonValue controls = *send(R"({"op":"state"})").Find("controls");
        for (const char* name : {"AchievementsButton", "LeaderboardButton"}) {
            const auto& items = controls.Items();
            // Compared with phone, so this checks both ways: listed on Android, absent on the
            // desktop.
            EXPECT_EQ(std::any_of(items.begin(), items.end(),
                                  [&](const JsonValue& v) { return v.AsString() == name; }),
                      phone)
                << name;
        }
        EXPECT_EQ(screen(), "");
        // The desktop pass ends here, having no such buttons to click.
        if (!phone) continue;
        EXPECT_TRUE(send(R"({"op":"click","name":"AchievementsButton"})").Find("ok")->AsBool());
        EXPECT_EQ(screen(), "achievements");
        // Clicked with the achievements still showing, so the second screen must take the place of
        // the first.
        EXPECT_TRUE(send(R"({"op":"click","name":"LeaderboardButton"})").Find("ok")->AsBool());
        EXPECT_EQ(screen(), "leaderboards");
    }
}

// Follows the switch through its three traces: the mixer's volume, the stored "sounds" preference
// and the icon on the button.
TEST_F(FrontDrive, TheMasterSoundSwitchSilencesEverythingAndIsKept) {
    Open("Start");
    ASSERT_TRUE(Lists(*State().Find("controls"), "SoundButton"));
    EXPECT_EQ(world.Engine().GetAudio().MasterVolume(), 1.0f);
    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_EQ(world.Engine().GetAudio().MasterVolume(), 0.0f);
    EXPECT_EQ(Send(R"({"op":"prefs"})").Find("prefs")->Find("sounds")->AsInt64(), 0);
    EXPECT_FALSE(world.Scene().Find("SoundButtonIcon"));
    EXPECT_TRUE(world.Scene().Find("SoundButtonOffIcon"));
    // A later launch starts silent: the splash applies the stored switch.
    world.Engine().GetAudio().SetMasterVolume(1);
    // The volume was just set back to 1 by hand, so a 0 after this scene has run can only come
    // from the stored switch.
    world.Load("Splash");
    world.Frames(1);
    EXPECT_EQ(world.Engine().GetAudio().MasterVolume(), 0.0f);
    // Back to the scene with the button, to show that a second click restores full volume.
    world.Load("Start");
    world.Frames(1);
    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_EQ(world.Engine().GetAudio().MasterVolume(), 1.0f);
}

TEST_F(FrontDrive, SkinsAreListedAndBoughtByName) {
    Open("Skins");
    JsonValue state = State();
    // A reference into state, used only until state is assigned again; after the purchase the list
    // is fetched anew.
    const auto& skins = state.Find("skins")->Items();
    ASSERT_GE(skins.size(), 8u);
    EXPECT_EQ(skins[0].Find("buyable")->AsBool(), true);
    EXPECT_TRUE(Lists(*state.Find("controls"), "SkinBuy_0"));
    ASSERT_TRUE(Click("SkinBuy_0"));
    state = State();
    EXPECT_EQ(state.Find("skins")->Items()[0].Find("unlocked")->AsBool(), true);
    // Once the skin is unlocked, its buy button must drop out of the controls.
    EXPECT_FALSE(Lists(*state.Find("controls"), "SkinBuy_0"));
    ASSERT_TRUE(Click("SkinsBackButton"));
    // Gives the scene change a frame to take effect before the state is read.
    world.Frames(1);
    EXPECT_EQ(State().Find("scene")->AsString(), "Start");
}

}  // namespace
