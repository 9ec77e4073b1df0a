// The SDL2_mixer system on a machine without a sound device: it opens on the dummy driver and
// plays, stops and records as a real device would, whether it opens its device on a thread of
// its own or on the frame's thread (as in the browser), and waits for a gesture where asked.
#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MixerAudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"

using namespace platform;

namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since changing the variable may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was set to an empty string is restored as empty, while one that was not
        // set is removed again.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

/// Runs the mixer's frames, up to a generous time, until the condition holds; whether it does.
bool Eventually(MixerAudioSystem& audio, const std::function<bool()>& holds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) return false;
        audio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// The first theme nothing in this process has drawn yet, or nullptr. ctest runs each test in a
/// process of its own; a mixer on its own thread draws every theme as soon as it opens.
std::shared_ptr<const AudioClip> UndrawnTheme() {
    for (const std::string& name : ClipLibrary::ThemeNames())
        if (auto clip = ClipLibrary::Get(name); !clip->Drawn()) return clip;
    return nullptr;
}

/// Threads of this process now.
std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

/// Each test runs with the device opened on the mixer's own thread (false) and on the calling
/// thread with the music drawn a slice a frame (true); a build for one thread runs both on one.
class MixerForms : public testing::TestWithParam<bool> {
protected:
    std::unique_ptr<MixerAudioSystem> OpenMixer() {
        return MixerAudioSystem::Open({.oneThread = GetParam(), .afterGesture = false});
    }
};

INSTANTIATE_TEST_SUITE_P(MixerAudioSystem, MixerForms, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OneThread" : "OwnThread";
                         });

}  // namespace

TEST_P(MixerForms, OpensOnTheDummyDriverAndPlaysStopsAndRecords) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = OpenMixer();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(OpenMixer(), nullptr) << "one mixer at a time";

    auto theme = ClipLibrary::Get("theme_calm");
    auto merge = ClipLibrary::Get("merge");
    const int music = audio->Play(*theme, 0.5f, true);
    const int effect = audio->Play(*merge, 1.0f, false);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_NE(music, effect);
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));
    audio->Stop(music);  // twice is harmless

    ASSERT_EQ(audio->History().size(), 2u);
    EXPECT_EQ(audio->History()[0].clip, "theme_calm");
    EXPECT_TRUE(audio->History()[0].loop);
    EXPECT_FLOAT_EQ(audio->History()[1].volume, 1.0f);

    audio->SetMasterVolume(3);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
    audio->SetMasterVolume(0);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);

    AudioClip empty;
    EXPECT_EQ(audio->Play(empty, 1, false), -1);

    audio.reset();
    auto again = OpenMixer();
    EXPECT_NE(again, nullptr) << "closing frees the mixer for the next one";
    // Chunks made for the first mixer were freed with it; the clip plays on the new one.
    EXPECT_GT(again->Play(*merge, 1, false), 0);
}

TEST_P(MixerForms, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-device");
    // A fall-back earlier in this process told SDL to use the dummy driver from then on.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    Log::Clear();
    auto audio = OpenMixer();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(Log::Lines().size(), 1u) << "one clear line about the fallback";
    EXPECT_GT(audio->Play(*ClipLibrary::Get("coins"), 1, false), 0);
}

TEST_P(MixerForms, AMixerClosedWhileItsDeviceOpensLeavesTheNextOneWorking) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-device");
    for (int i = 0; i < 3; ++i) {
        auto opening = OpenMixer();
        ASSERT_NE(opening, nullptr);
        // A library clip asked for at once is kept until it can start.
        EXPECT_GT(opening->Play(*ClipLibrary::Get("tap"), 1, false), 0);
    }
    auto audio = OpenMixer();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    const int id = audio->Play(*ClipLibrary::Get("merge"), 1, false);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(Eventually(*audio, [&] { return audio->Sounding() > 0 || !audio->IsPlaying(id); }));
}

TEST_P(MixerForms, ManyOverlappingSoundsGetChannels) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = OpenMixer();
    ASSERT_NE(audio, nullptr);
    auto wind = ClipLibrary::Get("wind");
    int played = 0;
    for (int i = 0; i < 48; ++i) played += audio->Play(*wind, 0.2f, false) > 0 ? 1 : 0;
    EXPECT_EQ(played, 48);
}

TEST_P(MixerForms, MusicAskedForBeforeItIsDrawnStartsWhenItIsUnlessStoppedFirst) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = OpenMixer();
    ASSERT_NE(audio, nullptr);
    auto dawn = ClipLibrary::Get("theme_dawn");
    auto drift = ClipLibrary::Get("theme_drift");
    const int heard = audio->Play(*dawn, 0.5f, true);
    const int stopped = audio->Play(*drift, 0.5f, true);
    ASSERT_GT(heard, 0);
    ASSERT_GT(stopped, 0);
    EXPECT_NE(heard, stopped);
    EXPECT_TRUE(audio->IsPlaying(heard)) << "a loop on its way counts as playing";
    audio->Stop(stopped);
    EXPECT_FALSE(audio->IsPlaying(stopped));
    EXPECT_EQ(audio->History().size(), 2u);

    ASSERT_TRUE(Eventually(*audio, [&] { return dawn->Drawn() && drift->Drawn(); }));
    ASSERT_TRUE(Eventually(*audio, [&] { return audio->Sounding() > 0; }));
    EXPECT_EQ(audio->Sounding(), 1) << "the loop stopped while it waited never starts";
    EXPECT_TRUE(audio->IsPlaying(heard));
    EXPECT_FALSE(audio->IsPlaying(stopped));
    audio->Stop(heard);
    EXPECT_FALSE(audio->IsPlaying(heard));
    EXPECT_EQ(audio->Sounding(), 0);
}

TEST(MixerAudioSystem, ClosedWhileItDrawsTheMusicItLeavesNoThreadAndTheThemeIsFinishedLater) {
    if (MixerSettings::ONE_THREAD_BUILD)
        GTEST_SKIP() << "a build for one thread has no mixer thread";
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto theme = UndrawnTheme();
    if (!theme)
        GTEST_SKIP() << "every theme is drawn already; this test needs a process of its own";
    // A thread sanitizer starts a helper thread of its own with the first thread the program
    // makes; one made and ended here keeps that helper out of the count.
    std::thread([] {}).join();
    const std::size_t threads = ThreadCount();
    auto audio = MixerAudioSystem::Open({.oneThread = false, .afterGesture = false});
    ASSERT_NE(audio, nullptr);
    // Once the device is open the mixer's thread goes on to draw the themes, which takes long.
    EXPECT_STREQ(audio->DriverName(), "dummy");
    audio.reset();
    // A thread left running would go on into the clip library and SDL while the program ends
    // and takes them down.
    EXPECT_EQ(ThreadCount(), threads) << "the mixer's thread outlives the mixer";
    // Wherever the drawing stopped, the rest is drawn on demand and the theme is the same.
    EXPECT_EQ(theme->Samples(), ClipLibrary::MakeNew(theme->name)->Samples());
}

TEST(MixerAudioSystem, OnOneThreadTheFramesDrawTheMusicInSlicesAndItsLoopStartsOnceDrawn) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto theme = UndrawnTheme();
    if (!theme)
        GTEST_SKIP() << "every theme is drawn already; this test needs a process of its own";
    auto opened = MixerAudioSystem::Open({.oneThread = true, .afterGesture = false});
    ASSERT_NE(opened, nullptr);
    MixerAudioSystem& mixer = *opened;
    EngineConfig config;
    config.audio = std::move(opened);
    Engine engine(std::move(config));

    const int music = engine.GetAudio().Play(*theme, 0.5f, true);
    ASSERT_GT(music, 0);
    EXPECT_FALSE(theme->Drawn()) << "asking for music does not draw it on the spot";
    const int effect = engine.GetAudio().Play(*ClipLibrary::Get("coins"), 1, false);
    EXPECT_GT(effect, 0);
    EXPECT_EQ(mixer.Sounding(), 1) << "an effect does not wait for the music";
    mixer.Stop(effect);

    // The engine's frames do the drawing: at most a slice each, and every frame gets on.
    int frames = 0;
    std::size_t work = 0;
    while (mixer.Sounding() == 0 && frames < 100000) {
        engine.RunFrames(1);
        ++frames;
        ASSERT_LE(mixer.LastUpdateWork(), MixerAudioSystem::MUSIC_SLICE) << "frame " << frames;
        ASSERT_GT(mixer.LastUpdateWork(), 0u) << "frame " << frames;
        work += mixer.LastUpdateWork();
        EXPECT_TRUE(mixer.IsPlaying(music));
    }
    EXPECT_EQ(mixer.Sounding(), 1) << "the loop, once drawn and made ready";
    EXPECT_TRUE(theme->Drawn());
    EXPECT_TRUE(mixer.IsPlaying(music));
    // Rounding the samples alone goes over each of them twice, and the device's copy once more.
    EXPECT_GE(work, 3 * theme->Samples().size());
    EXPECT_GT(frames, 10);

    // The other themes follow on the next frames, so a theme asked for later starts at once.
    engine.RunFrames(200);
    for (const std::string& name : ClipLibrary::ThemeNames())
        EXPECT_TRUE(ClipLibrary::Get(name)->Drawn()) << name;
    EXPECT_EQ(mixer.LastUpdateWork(), 0u) << "nothing is left to do";
    mixer.Stop(music);
    EXPECT_EQ(mixer.Sounding(), 0);
}

TEST(MixerAudioSystem, SoundAskedForBeforeTheFirstGestureStartsAfterIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = MixerAudioSystem::Open({.oneThread = true, .afterGesture = true});
    ASSERT_NE(audio, nullptr);
    // Without a device yet, and nothing waits for one.
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_STREQ(audio->DriverName(), "");
    EXPECT_EQ(MixerAudioSystem::Open({.afterGesture = true}), nullptr) << "one mixer at a time";

    audio->SetMasterVolume(0.25f);
    auto theme = ClipLibrary::Get("theme_calm");
    const int music = audio->Play(*theme, 0.5f, true);
    const int effect = audio->Play(*ClipLibrary::Get("explosion"), 1, false);
    const int stopped = audio->Play(*ClipLibrary::Get("coins"), 1, false);
    AudioClip own("own", ClipLibrary::SAMPLE_RATE, std::vector<std::int16_t>(4410, 1000));
    EXPECT_EQ(audio->Play(own, 1, false), -1) << "a clip of the game's own may be gone by then";
    audio->Stop(stopped);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_TRUE(audio->IsPlaying(effect));
    EXPECT_FALSE(audio->IsPlaying(stopped));
    EXPECT_EQ(audio->History().size(), 4u) << "every play is recorded, heard or not";
    // Frames before the player touches the page: the music may be drawn, but nothing sounds.
    for (int i = 0; i < 50; ++i) audio->Update();
    EXPECT_EQ(audio->Sounding(), 0);
    EXPECT_STREQ(audio->DriverName(), "");

    MixerAudioSystem::GestureAllowsSound();
    EXPECT_STREQ(audio->DriverName(), "dummy");
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 4) << "the volume set meanwhile holds";
    EXPECT_GE(audio->Sounding(), 1) << "the effect starts at once";
    audio->Stop(effect);
    EXPECT_FALSE(audio->IsPlaying(effect));
    ASSERT_TRUE(Eventually(*audio, [&] { return audio->Sounding() > 0; }));
    EXPECT_EQ(audio->Sounding(), 1) << "the music, and not the clip stopped before the gesture";
    EXPECT_TRUE(audio->IsPlaying(music));
    MixerAudioSystem::GestureAllowsSound();  // a second gesture changes nothing
    EXPECT_EQ(audio->Sounding(), 1);

    // The gesture holds for the rest of the page's life: the next mixer opens at once.
    audio.reset();
    auto next = MixerAudioSystem::Open({.oneThread = true, .afterGesture = true});
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->DriverName(), "dummy");
}
