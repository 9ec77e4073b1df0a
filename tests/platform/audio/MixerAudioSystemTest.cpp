// The SDL2_mixer system on a machine without a sound device: it opens on the dummy driver and
// plays, stops and records as a real device would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MixerAudioSystem.h"
#include "platform/engine/Log.h"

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

/// Waits, up to a generous time, for the condition to hold; whether it does.
bool Eventually(const std::function<bool()>& holds) {
    // The steady clock is not moved by changes to the system time, so the limit holds. The
    // condition is tried before the deadline is looked at, so one that already holds returns at
    // once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(MixerAudioSystem, OpensOnTheDummyDriverAndPlaysStopsAndRecords) {
    // Declared before the mixer and so destroyed after it: the variable stays set for the mixer's
    // whole life.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = MixerAudioSystem::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(MixerAudioSystem::Open(), nullptr) << "one mixer at a time";

    auto theme = ClipLibrary::Get("theme_calm");
    auto merge = ClipLibrary::Get("merge");
    const int music = audio->Play(*theme, 0.5f, true);
    const int effect = audio->Play(*merge, 1.0f, false);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_NE(music, effect);
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->Stop(music);
    // Checked with no wait in between: a stopped id must stop counting as playing at once.
    EXPECT_FALSE(audio->IsPlaying(music));
    audio->Stop(music);  // twice is harmless

    ASSERT_EQ(audio->History().size(), 2u);
    EXPECT_EQ(audio->History()[0].clip, "theme_calm");
    EXPECT_TRUE(audio->History()[0].loop);
    EXPECT_FLOAT_EQ(audio->History()[1].volume, 1.0f);

    // Volumes above the range are held at the top, so 3 reads back as 1.
    audio->SetMasterVolume(3);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
    audio->SetMasterVolume(0);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);

    AudioClip empty;
    // A clip without samples gets -1 in place of a positive id.
    EXPECT_EQ(audio->Play(empty, 1, false), -1);

    // The first mixer must be gone before the next Open, which returns null while another one
    // exists.
    audio.reset();
    auto again = MixerAudioSystem::Open();
    EXPECT_NE(again, nullptr) << "closing frees the mixer for the next one";
    // Chunks made for the first mixer were freed with it; the clip plays on the new one.
    EXPECT_GT(again->Play(*merge, 1, false), 0);
}

TEST(MixerAudioSystem, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-device");
    // Cleared so that the line counted below comes from this Open alone.
    Log::Clear();
    auto audio = MixerAudioSystem::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(Log::Lines().size(), 1u) << "one clear line about the fallback";
    EXPECT_GT(audio->Play(*ClipLibrary::Get("coins"), 1, false), 0);
}

TEST(MixerAudioSystem, AMixerClosedWhileItsDeviceOpensLeavesTheNextOneWorking) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-device");
    // Each pass destroys its mixer right after asking for a sound, so the next Open follows
    // closely on a mixer that may still have been opening its device.
    for (int i = 0; i < 3; ++i) {
        auto opening = MixerAudioSystem::Open();
        ASSERT_NE(opening, nullptr);
        // A library clip asked for at once is kept until it can start.
        EXPECT_GT(opening->Play(*ClipLibrary::Get("tap"), 1, false), 0);
    }
    auto audio = MixerAudioSystem::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->DriverName(), "dummy");
    const int id = audio->Play(*ClipLibrary::Get("merge"), 1, false);
    ASSERT_GT(id, 0);
    // The effect is short and could end between two polls, so having finished counts as well as
    // being heard.
    EXPECT_TRUE(Eventually([&] { return audio->Sounding() > 0 || !audio->IsPlaying(id); }));
}

TEST(MixerAudioSystem, ManyOverlappingSoundsGetChannels) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = MixerAudioSystem::Open();
    ASSERT_NE(audio, nullptr);
    auto wind = ClipLibrary::Get("wind");
    int played = 0;
    // No play is stopped, so the requests pile up on one another; each must still get a positive
    // id.
    for (int i = 0; i < 48; ++i) played += audio->Play(*wind, 0.2f, false) > 0 ? 1 : 0;
    EXPECT_EQ(played, 48);
}

TEST(MixerAudioSystem, MusicAskedForBeforeItIsDrawnStartsWhenItIsUnlessStoppedFirst) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = MixerAudioSystem::Open();
    ASSERT_NE(audio, nullptr);
    auto dawn = ClipLibrary::Get("theme_dawn");
    auto drift = ClipLibrary::Get("theme_drift");
    const int heard = audio->Play(*dawn, 0.5f, true);
    // Both loops are requested before the test waits for either to be drawn, and each gets its own
    // id straight away, so it can be stopped while it waits.
    const int stopped = audio->Play(*drift, 0.5f, true);
    ASSERT_GT(heard, 0);
    ASSERT_GT(stopped, 0);
    EXPECT_NE(heard, stopped);
    EXPECT_TRUE(audio->IsPlaying(heard)) << "a loop on its way counts as playing";
    audio->Stop(stopped);
    EXPECT_FALSE(audio->IsPlaying(stopped));
    // The history records what was asked for, so the loop that was stopped early still has its
    // entry.
    EXPECT_EQ(audio->History().size(), 2u);

    // Waiting for both clips matters: if drift were still undrawn, a count of one would not show
    // that its stopped loop stays silent.
    ASSERT_TRUE(Eventually([&] { return dawn->Drawn() && drift->Drawn(); }));
    ASSERT_TRUE(Eventually([&] { return audio->Sounding() > 0; }));
    // Two loops were requested and one was stopped, which leaves only dawn.
    EXPECT_EQ(audio->Sounding(), 1) << "the loop stopped while it waited never starts";
    EXPECT_TRUE(audio->IsPlaying(heard));
    EXPECT_FALSE(audio->IsPlaying(stopped));
    audio->Stop(heard);
    EXPECT_FALSE(audio->IsPlaying(heard));
    EXPECT_EQ(audio->Sounding(), 0);
}
