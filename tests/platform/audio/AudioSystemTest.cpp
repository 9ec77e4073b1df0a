// The silent audio system's record of plays stays bounded over a long game.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

using platform::AudioClip;
using platform::AudioSystem;

TEST(AudioSystem, KeepsTheRecentPlaysAndCountsThemAll) {
    // About an hour of play's worth of sounds, far more than a test ever reads back.
    constexpr std::size_t PLAYS = 20 * AudioSystem::HISTORY_KEPT + 7;
    AudioSystem audio;
    AudioClip clip;
    for (std::size_t i = 0; i < PLAYS; ++i) {
        clip.name = "clip_" + std::to_string(i);
        audio.Play(clip, 0.5f, false);
        ASSERT_LE(audio.History().size(), 2 * AudioSystem::HISTORY_KEPT) << "after " << i + 1;
    }
    EXPECT_EQ(audio.PlayCount(), PLAYS);
    ASSERT_GE(audio.History().size(), AudioSystem::HISTORY_KEPT);
    // The kept plays are the latest, in order.
    const auto& kept = audio.History();
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k].clip, "clip_" + std::to_string(PLAYS - kept.size() + k));

    audio.ClearHistory();
    EXPECT_TRUE(audio.History().empty());
    EXPECT_EQ(audio.PlayCount(), 0u);
}
