// The music, sound-effect and master switches: what they store, what is heard, and that the
// choices outlive the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/presentation/SoundButton.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GamePrefs.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Toggle.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "tests/support/TestWorld.h"

using game::GamePrefs;
using game::SoundButton;
using game::SoundManager;
using platform::PlayerPrefs;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

/// A scene with the sound manager and its two switches, and the master button with its icons.
struct SoundScene {
    // The prefs callback runs between building the world and loading the scene. Earlier there
    // would be no world to store the flags in, and later the manager would already have read them.
    // Left empty, it gives the state of a new player.
    explicit SoundScene(const std::function<void()>& prefs = {}, TestWorld::Options options = {})
        : world(std::move(options)) {
        if (prefs) prefs();
        world.Load("Sound", [&](platform::Scene& s) {
            platform::SceneObject& o = s.CreateObject("SoundManager");
            manager = &o.AddBehaviour<SoundManager>();
            manager->uiAudioSource = o.AddBehaviour<platform::AudioSource>();
            manager->UseLibraryClips();
            manager->musicToogle = s.CreateObject("Music").AddBehaviour<platform::Toggle>();
            manager->soundToogle = s.CreateObject("Sounds").AddBehaviour<platform::Toggle>();
            platform::SceneObject& b = s.CreateObject("SoundButton");
            button = &b.AddBehaviour<SoundButton>();
            button->soundButton = b.AddBehaviour<platform::Button>();
            button->soundOnObject = &s.CreateObject("On", &b);
            button->soundOffObject = &s.CreateObject("Off", &b);
        });
        // One frame lets start-up code apply the stored flags before a test looks at the toggles,
        // icons or volume.
        world.Frames(1);
    }
    // A reference to the audio system's own list, so later plays and ClearHistory show through it.
    const std::vector<platform::AudioSystem::Played>& Heard() {
        return world.Engine().GetAudio().History();
    }
    bool OnIconShown() const { return button->soundOnObject->ActiveSelf(); }
    bool OffIconShown() const { return button->soundOffObject->ActiveSelf(); }

    TestWorld world;
    SoundManager* manager = nullptr;
    SoundButton* button = nullptr;
};

using Effect = void (SoundManager::*)();
struct EffectCase {
    Effect play;
    const char* clip;
};
// Pairs each method with the clip name expected in the history. The spellings differ in places, as
// with PlayLooseTournament and "lose_tournament", so the names cannot be derived from one another.
const EffectCase EFFECTS[] = {
    {&SoundManager::PlayWind, "wind"},
    {&SoundManager::PlayCoins, "coins"},
    {&SoundManager::PlayWinTournament, "win_tournament"},
    {&SoundManager::PlayLooseTournament, "lose_tournament"},
    {&SoundManager::PlayWoosh, "whoosh"},
    {&SoundManager::PlayArchivment, "achievement"},
    {&SoundManager::PlayExplotion, "explosion"},
    {&SoundManager::PlayButtonTapSound, "button"},
    {&SoundManager::PlayPanelSlideSound, "panel"},
};

}  // namespace

TEST(Sound, AFreshInstallationPlaysMusicAndEffectsAtFullVolume) {
    SoundScene scene;
    EXPECT_EQ(SoundManager::instance.Get(), scene.manager);
    EXPECT_TRUE(scene.manager->musicToogle->IsOn());
    EXPECT_TRUE(scene.manager->soundToogle->IsOn());
    EXPECT_TRUE(scene.manager->uiAudioSource->Enabled());
    EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), 1);
    EXPECT_TRUE(scene.OnIconShown());
    EXPECT_FALSE(scene.OffIconShown());

    scene.manager->SetTheme();
    ASSERT_EQ(scene.Heard().size(), 1u);
    // A search from the end limited to position 0 is a test for a prefix. Only the beginning is
    // fixed, so any theme clip is accepted.
    EXPECT_EQ(scene.Heard()[0].clip.rfind("theme_", 0), 0u);
    EXPECT_TRUE(scene.Heard()[0].loop);
    for (const EffectCase& e : EFFECTS) {
        // Cleared before each effect, so exactly one entry must come from the call that follows.
        scene.world.Engine().GetAudio().ClearHistory();
        (scene.manager->*e.play)();
        ASSERT_EQ(scene.Heard().size(), 1u) << e.clip;
        EXPECT_EQ(scene.Heard()[0].clip, e.clip);
        EXPECT_FALSE(scene.Heard()[0].loop);
    }
}

TEST(Sound, WithSoundEffectsOffNoEffectPlays) {
    // Stored before the scene loads, so the toggle has to come up off without a click.
    SoundScene scene([] { PlayerPrefs::SetInt(GamePrefs::AUDIO_SOUND, 0); });
    EXPECT_FALSE(scene.manager->SoundToogle());
    EXPECT_FALSE(scene.manager->soundToogle->IsOn());
    for (const EffectCase& e : EFFECTS) (scene.manager->*e.play)();
    EXPECT_TRUE(scene.Heard().empty());
    scene.manager->SetTheme();
    EXPECT_EQ(scene.Heard().size(), 1u) << "the music has its own switch";
}

TEST(Sound, WithMusicOffAtSceneStartNeitherThemeNorEffectsAreHeard) {
    SoundScene scene([] { PlayerPrefs::SetInt(GamePrefs::AUDIO_MUSIC, 0); });
    // The music flag disables the audio source when the scene starts. With that source off,
    // PlayCoins is not heard either, although the effects flag was left alone.
    EXPECT_FALSE(scene.manager->uiAudioSource->Enabled());
    EXPECT_FALSE(scene.manager->musicToogle->IsOn());
    scene.manager->SetTheme();
    scene.manager->PlayCoins();
    EXPECT_TRUE(scene.Heard().empty());
}

TEST(Sound, SwitchesStoreTheirFlagsAndTheMusicOneActsAtTheNextScene) {
    SoundScene scene;
    scene.manager->SetTheme();
    scene.manager->musicToogle->Click();
    // The fallback of -1 differs from both stored values, so a 0 here proves that the click wrote
    // the flag.
    EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::AUDIO_MUSIC, -1), 0);
    EXPECT_TRUE(scene.manager->uiAudioSource->Enabled()) << "the music plays on in this scene";
    scene.manager->soundToogle->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::AUDIO_SOUND, -1), 0);
    // Unlike the music switch, the effects switch works at once: the history still holds just the
    // theme started at the top.
    scene.manager->PlayCoins();
    EXPECT_EQ(scene.Heard().size(), 1u) << "only the theme";
    scene.manager->soundToogle->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::AUDIO_SOUND, -1), 1);
}

TEST(Sound, MasterSwitchFlipsOnlyFromAnExactOne) {
    struct Case {
        int stored;
        bool onAtStart;
        int storedAfterPress;
    };
    // Only a stored 1 counts as on. Values such as 2 or -1 are treated as off, so the first press
    // writes 1 instead of flipping them to something else.
    const Case cases[] = {{1, true, 0}, {0, false, 1}, {2, false, 1}, {-1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SoundScene scene([&] { PlayerPrefs::SetInt(GamePrefs::SOUND, c.stored); });
        // The master switch acts through the listener's volume, which goes to 0 or 1, and the two
        // icons are shown in opposition to each other.
        EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), c.onAtStart ? 1.0f : 0.0f);
        EXPECT_EQ(scene.OnIconShown(), c.onAtStart);
        EXPECT_EQ(scene.OffIconShown(), !c.onAtStart);
        ASSERT_TRUE(scene.button->soundButton->Click());
        EXPECT_EQ(PlayerPrefs::GetInt(GamePrefs::SOUND, -5), c.storedAfterPress);
        const bool on = c.storedAfterPress == 1;
        EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), on ? 1.0f : 0.0f);
        EXPECT_EQ(scene.OnIconShown(), on);
    }
}

TEST(Sound, ChoicesSurviveARestartOfTheProgram) {
    TempDir dir;
    // Each call opens the store again from the same directory, as a new run of the program would.
    // The directory is declared first, so it outlives both scenes.
    auto options = [&] {
        TestWorld::Options o;
        o.dataDir = dir.Path();
        o.prefs = platform::SqlitePreferenceStore::Open(dir.Path());
        return o;
    };
    {
        // Lives in its own block, so the first world and the store it was given are released
        // before the second scene opens the same data.
        SoundScene scene({}, options());
        scene.manager->musicToogle->Click();
        scene.manager->soundToogle->Click();
        scene.button->soundButton->Click();
    }
    // No prefs callback is passed, and a new player starts with all three switches on, so every
    // off state below can only have been read back from disk.
    SoundScene reopened({}, options());
    EXPECT_FALSE(reopened.manager->musicToogle->IsOn());
    EXPECT_FALSE(reopened.manager->soundToogle->IsOn());
    // The music flag silences the source only when a scene starts, so this second start is where
    // the earlier click takes effect.
    EXPECT_FALSE(reopened.manager->uiAudioSource->Enabled());
    EXPECT_FLOAT_EQ(platform::AudioListener::Volume(), 0);
    EXPECT_TRUE(reopened.OffIconShown());
}
