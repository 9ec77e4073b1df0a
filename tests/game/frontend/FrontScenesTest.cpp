// The front scenes as the game registers them: splash, start, the legacy home and its game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/frontend/SplashManager.h"
#include "game/frontend/StartSceneManager.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/Toggle.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Files.h"
#include "scenes/HomeScene.h"
#include "scenes/SceneList.h"
#include "scenes/StartScene.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GameConstants;
using game::GamePrefs;
using GAME_MODE = GameConstants::GAME_MODE;

/// The game's scene list on a headless engine.
struct Game {
    // Stored preferences are written before any scene is opened, so a scene reads them as if they
    // came from an earlier session.
    explicit Game(const std::function<void(platform::PreferenceStore&)>& prefs = {}) {
        if (prefs) prefs(world.Engine().GetPrefs());
        scenes::RegisterScenes(world.Engine(), {});
    }
    // The extra frame lets the new scene run once before a test looks at it. A test that must
    // change something before that first frame calls world.Load itself.
    void Open(const std::string& name) {
        world.Load(name);
        world.Frames(1);
    }
    platform::SceneObject* Named(const std::string& name) {
        return world.Scene().FindIncludingInactive(name);
    }
    // A missing object gives a marker text, so a comparison fails readably; an object that is
    // found must carry a Text.
    std::string Text(const std::string& name) {
        platform::SceneObject* o = Named(name);
        return o ? o->GetBehaviour<platform::Text>()->text : "<none>";
    }
    // Looks the object up with Find, not with the lookup that includes inactive objects, and tries
    // a Button before a Toggle. False means that nothing was found to click or that the control
    // itself reported no click.
    bool Click(const std::string& name) {
        platform::SceneObject* o = world.Scene().Find(name);
        if (!o) return false;
        if (auto* b = o->GetBehaviour<platform::Button>()) return b->Click();
        if (auto* t = o->GetBehaviour<platform::Toggle>()) return t->Click();
        return false;
    }
    // The object must exist and carry a Toggle, as both are dereferenced unchecked.
    platform::Toggle& Toggle(const std::string& name) {
        return *Named(name)->GetBehaviour<platform::Toggle>();
    }
    std::string Scene() { return world.Scene().Name(); }
    std::string BoardFile() { return world.DataDir() + "/CubeStorage.json"; }

    testing_support::TestWorld world;
};

TEST(Splash, ALaunchOpensTheSplashThenFadesWhiteIntoTheGame) {
    Game g;
    EXPECT_EQ(scenes::FirstScene(g.world.Engine()), "Splash");
    g.Open("Splash");
    // The delay is read from the scene, so the test follows a changed setting. With a delay of 2
    // the checks fall at 1.9, just before the fade, and 2.1, during it; 0.6 later the next scene
    // is up.
    const float time = g.world.Scene().FindBehaviour<game::SplashManager>()->time;
    g.world.Seconds(time - 0.1);
    EXPECT_EQ(g.Scene(), "Splash");
    EXPECT_FALSE(platform::Fade::IsFading());
    g.world.Seconds(0.2);
    EXPECT_TRUE(platform::Fade::IsFading());
    g.world.Seconds(0.6);
    EXPECT_EQ(g.Scene(), "Main");
}

TEST(Splash, ATimeOfZeroChangesSceneOnTheNextFrame) {
    Game g;
    // Loaded without Open, whose extra frame would run the splash with its normal delay before the
    // time is set to zero.
    g.world.Load("Splash");
    g.world.Scene().FindBehaviour<game::SplashManager>()->time = 0;
    g.world.Frames(2);
    EXPECT_TRUE(platform::Fade::IsFading());
}

TEST(Home, TheLegacyHomeShowsTheNormalBestKeepsAwakeAndStartsTheLegacyGame) {
    Game g([](platform::PreferenceStore& p) {
        // The two best scores differ, so showing the arcade one by mistake would be noticed.
        p.Set(GamePrefs::HIGHSCORE, 512);
        p.Set(GamePrefs::HIGHSCORE_ARCADE, 9999);
    });
    g.Open("home");
    EXPECT_EQ(g.Text(scenes::home::HIGHSCORE_TEXT), "512");
    EXPECT_TRUE(g.world.Engine().KeepScreenAwake());
    EXPECT_EQ(g.world.Engine().TargetFrameRate(), 60);
    ASSERT_EQ(g.world.Scene().FindAllWithTag(game::GameTags::ADMOB).size(), 1u);
    ASSERT_TRUE(g.Click(scenes::home::START_BUTTON));
    g.world.Seconds(0.6);
    EXPECT_EQ(g.Scene(), "zentrik");
    // The legacy scene plays the same game.
    g.world.Frames(2);
    EXPECT_NE(g.Named("CubeSpawnController"), nullptr);
}

TEST(Home, NoSecondAdvertisingObjectWhenOneIsTaggedAlready) {
    Game g;
    g.Open("home");
    // Home is opened three times in all, once after a detour through Start. An object created
    // without looking for the tag first, and kept across loads, would show up here as a second
    // one.
    g.world.Engine().RequestLoadScene("Start");
    g.world.Frames(1);
    g.Open("home");
    g.Open("home");
    EXPECT_EQ(g.world.Scene().FindAllWithTag(game::GameTags::ADMOB).size(), 1u);
}

TEST(Home, AFreshInstallationShowsZero) {
    Game g;
    g.Open("home");
    EXPECT_EQ(g.Text(scenes::home::HIGHSCORE_TEXT), "0");
}

TEST(StartScreen, FirstLaunchShowsBothSwitchesOnAndBestZero) {
    Game g;
    g.Open("Start");
    EXPECT_EQ(g.Text("StartBestText"), "Best: 0");
    EXPECT_TRUE(g.Toggle(scenes::start::MUSIC_TOGGLE).IsOn());
    EXPECT_TRUE(g.Toggle(scenes::start::SOUND_TOGGLE).IsOn());
}

TEST(StartScreen, TheSwitchesAreStoredAndHeardAtOnce) {
    // Music is stored as off before the screen opens, so the first checks cover reading the
    // setting and the click covers changing it.
    Game g([](platform::PreferenceStore& p) { p.Set(GamePrefs::AUDIO_MUSIC, 0); });
    g.Open("Start");
    EXPECT_FALSE(g.Toggle(scenes::start::MUSIC_TOGGLE).IsOn());
    platform::AudioSource* source = game::SoundManager::instance->uiAudioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->Enabled());
    ASSERT_TRUE(g.Click(scenes::start::MUSIC_TOGGLE));
    // The fallback of -1 is neither on nor off, so a setting that was never written cannot pass
    // for a stored one.
    EXPECT_EQ(g.world.Engine().GetPrefs().GetInt(GamePrefs::AUDIO_MUSIC, -1), 1);
    EXPECT_TRUE(source->Enabled());
    EXPECT_TRUE(source->IsPlaying());
    // No sound setting was stored, so the switch starts on and this click must turn it off, which
    // is stored as 0.
    ASSERT_TRUE(g.Click(scenes::start::SOUND_TOGGLE));
    EXPECT_EQ(g.world.Engine().GetPrefs().GetInt(GamePrefs::AUDIO_SOUND, -1), 0);
    EXPECT_FALSE(game::SoundManager::instance->SoundToogle());
}

TEST(StartScreen, ModeButtonsPickTheModeEmptyTheBoardAndFadeCyanToTheGame) {
    const struct {
        const char* name;
        const char* button;
        // Only the normal button reacts to a running tournament, by choosing TOURNAMENT instead of
        // NORMAL; arcade stays ARCADE either way.
        bool tournament;
        GAME_MODE mode;
    } cases[] = {
        {"normal", scenes::start::NORMAL_BUTTON, false, GAME_MODE::NORMAL},
        {"normal while a tournament runs", scenes::start::NORMAL_BUTTON, true,
         GAME_MODE::TOURNAMENT},
        {"arcade", scenes::start::ARCADE_BUTTON, false, GAME_MODE::ARCADE},
        {"arcade while a tournament runs", scenes::start::ARCADE_BUTTON, true, GAME_MODE::ARCADE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g([&c](platform::PreferenceStore& p) {
            p.Set(GamePrefs::GAME_MODE, 1);
            p.Set(GamePrefs::TOURNAMENT_START, c.tournament ? 1 : 0);
        });
        // Friday evening: inside the tournament's window.
        g.world.Engine().GetClock().UseFixed({2027, 1, 8, 18, 0, 0, 5}, 0);
        g.Open("Start");
        // Written after the scene has opened, so the click is what has to empty it. The temporary
        // stream closes at the end of the statement, so the text is on disk before the click.
        std::ofstream(g.BoardFile()) << R"({"Items":[{"value":2}]})";
        ASSERT_TRUE(g.Click(c.button));
        EXPECT_EQ(GameConstants::gameMode(), c.mode);
        // The file must still exist and be empty: one that cannot be read would give "?" and fail.
        EXPECT_EQ(platform::Files::ReadText(g.BoardFile()).value_or("?"), "");
        EXPECT_TRUE(platform::Fade::IsFading());
        g.world.Seconds(0.6);
        EXPECT_EQ(g.Scene(), "Main");
    }
}

TEST(StartScreen, ChoosingAModeEmptiesTheBoardEvenWhenThePlayerStays) {
    Game g;
    g.Open("Start");
    std::ofstream(g.BoardFile()) << R"({"Items":[]})";
    // The handler is called directly and no frame follows, so the board must be emptied within the
    // call itself and not by a later scene change.
    g.world.Scene().FindBehaviour<game::StartSceneManager>()->OnArcade();
    EXPECT_EQ(platform::Files::ReadText(g.BoardFile()).value_or("?"), "");
    EXPECT_EQ(g.Scene(), "Start");
}

TEST(StartScreen, SkinsAndLinkButtons) {
    Game g;
    g.Open("Start");
    ASSERT_TRUE(g.Click(scenes::start::LINK_BUTTON));
    ASSERT_EQ(g.world.Engine().OpenedUrls().size(), 1u);
    EXPECT_EQ(g.world.Engine().OpenedUrls()[0], scenes::StartLinkAddress());
    // A result of 0 means that the address starts with the scheme; a match further along would not
    // count.
    EXPECT_EQ(scenes::StartLinkAddress().rfind("https://", 0), 0u);
    // Anything but a web address is refused.
    g.world.Scene().FindBehaviour<game::StartSceneManager>()->OpenURL("file:///etc/passwd");
    g.world.Scene().FindBehaviour<game::StartSceneManager>()->OpenURL("javascript:alert(1)");
    // The count is still 1 from the button above, so neither of the two refused addresses was
    // opened.
    EXPECT_EQ(g.world.Engine().OpenedUrls().size(), 1u);
    ASSERT_TRUE(g.Click(scenes::start::SKINS_BUTTON));
    g.world.Seconds(0.6);
    EXPECT_EQ(g.Scene(), "Skins");
}

TEST(StartScreen, ALongStayWithExtraRainsKeepsTheSceneBounded) {
    Game g;
    g.Open("Start");
    auto* start = g.world.Scene().FindBehaviour<game::StartSceneManager>();
    // Many extra rains, as from Space presses.
    for (int i = 0; i < 10; ++i) {
        g.world.Input().QueueKey(platform::Key::Space);
        // One frame per key press, so that the ten presses are seen separately and do not collapse
        // into one.
        g.world.Frames(1);
    }
    std::size_t most = 0;
    for (int minute = 0; minute < 10; ++minute) {
        g.world.Seconds(60);
        // The object count is sampled once a minute and the highest sample kept, so growth that
        // later drops again can still be caught.
        most = std::max(most, g.world.Scene().ObjectCount());
    }
    // Rain must still be falling, or the limit below would hold simply because nothing was being
    // made.
    EXPECT_GT(start->RainCubeCount(), 0u);
    // Eleven rains drop a cube a second at most; a cube falls out of sight in a few seconds.
    const std::size_t perCube = 7;
    // Eleven rains at a cube a second, each cube lasting up to 6 seconds, give 66 cubes. At 7
    // objects each that is 462, and with 250 for the rest of the scene the limit is 712.
    EXPECT_LT(most, 250 + 11 * 6 * perCube);
    // Ten more minutes against the same limit expose a slow build-up that the first ten were too
    // short to show.
    g.world.Seconds(600);
    EXPECT_LT(g.world.Scene().ObjectCount(), 250 + 11 * 6 * perCube);
}

}  // namespace
