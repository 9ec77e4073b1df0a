// The synthesised sounds: every clip exists, none clips, effects start and end in silence, music
// loops join without a seam, and a loop drawn a few steps at a time comes out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

using namespace platform;

namespace {

// Measures the samples of generated clips and holds them to limits on length, loudness and
// continuity. Peak finds the loudest sample and LargestStep the biggest jump between neighbours,
// which serves as the yardstick for a loop's seam. Effects and themes are walked by the library's
// own name lists, so a newly listed clip is checked too. The last test builds a tiny wrapped
// buffer directly with Synth.
int Peak(const AudioClip& clip) {
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

int LargestStep(const AudioClip& clip) {
    int step = 0;
    // Starts at 1 and looks back, so an empty or one-sample clip gives 0.
    for (std::size_t i = 1; i < clip.Samples().size(); ++i)
        step = std::max(step, std::abs(clip.Samples()[i] - clip.Samples()[i - 1]));
    return step;
}

}  // namespace

TEST(ClipLibrary, EveryEffectIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const std::string& name : ClipLibrary::EffectNames()) {
        SCOPED_TRACE(name);
        auto clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, ClipLibrary::SAMPLE_RATE);
        EXPECT_GT(clip->LengthSeconds(), 0.03f);
        EXPECT_LE(clip->LengthSeconds(), 2.5f);
        const int peak = Peak(*clip);
        EXPECT_GT(peak, 32767 / 8) << "too quiet to hear over the music";
        // With the peak check above, this keeps effects between 4095 and 22936.
        EXPECT_LT(peak, 32767 * 7 / 10) << "leave room for overlapping effects";
        // A sample far from zero at either end is heard as a click.
        EXPECT_LT(std::abs(clip->Samples().front()), 200);
        EXPECT_LT(std::abs(clip->Samples().back()), 200);
    }
}

TEST(ClipLibrary, ThemesAreQuietDistinctLoopsWithoutASeam) {
    ASSERT_GE(ClipLibrary::ThemeNames().size(), 2u);
    std::set<std::size_t> lengths;
    for (const std::string& name : ClipLibrary::ThemeNames()) {
        SCOPED_TRACE(name);
        auto clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->LengthSeconds(), 8.0f);
        const int peak = Peak(*clip);
        EXPECT_GT(peak, 32767 / 10);
        EXPECT_LT(peak, 32767 / 2) << "music sits under the effects";
        // The jump from the last sample back to the first is no bigger than the steps inside.
        const int seam = std::abs(clip->Samples().back() - clip->Samples().front());
        // A loop plays its first sample straight after its last, so that jump is judged like any
        // other step in the clip.
        EXPECT_LE(seam, LargestStep(*clip));
        lengths.insert(clip->Samples().size());
    }
    // The set drops duplicates, so the sizes match only if no two themes have the same number of
    // samples.
    EXPECT_EQ(lengths.size(), ClipLibrary::ThemeNames().size()) << "themes differ in tempo";
}

TEST(ClipLibrary, ClipsAreMadeOnceAndUnknownNamesAreLogged) {
    EXPECT_EQ(ClipLibrary::Get("merge"), ClipLibrary::Get("merge"));
    // Emptied so that the message found below can only come from the next lookup.
    Log::Clear();
    EXPECT_EQ(ClipLibrary::Get("trumpet"), nullptr);
    EXPECT_TRUE(Log::Contains("No sound named 'trumpet'"));
}

TEST(Synth, WrappedBufferCarriesTailsToTheStart) {
    Synth s(0.1f, 1000, true);
    // At 1000 samples a second the tone covers samples 90 to 109 of a 100-sample buffer, so its
    // last ten land on samples 0 to 9.
    s.AddTone({.start = 0.09f, .length = 0.02f, .freq = 50, .amp = 1, .attack = 0, .release = 0});
    AudioClip clip = s.Finish("wrap", 0.5f);
    ASSERT_EQ(clip.Samples().size(), 100u);
    EXPECT_NE(clip.Samples()[5], 0) << "the tone's second half sounds at the start";
    // Sample 50 lies outside both parts of the tone and stays at zero.
    EXPECT_EQ(clip.Samples()[50], 0);
}

TEST(ClipLibrary, AThemeDrawnAFewStepsAtATimeIsTheThemeDrawnWhole) {
    // Budgets under one step, of one step, and of a few steps with room to spare.
    const std::size_t budgets[] = {1, ClipLibrary::MAX_STEP, 3 * ClipLibrary::MAX_STEP + 1};
    for (const std::string& name : ClipLibrary::ThemeNames()) {
        auto whole = ClipLibrary::MakeNew(name);
        ASSERT_NE(whole, nullptr);
        const std::vector<std::int16_t>& expected = whole->Samples();
        for (std::size_t budget : budgets) {
            SCOPED_TRACE(name + " in slices of " + std::to_string(budget));
            auto sliced = ClipLibrary::MakeNew(name);
            ASSERT_NE(sliced, ClipLibrary::Get(name)) << "a clip of its own";
            std::size_t work = 0;
            while (!sliced->Drawn()) {
                const std::size_t cost = sliced->DrawSome(budget);
                ASSERT_GT(cost, 0u) << "every slice gets on";
                ASSERT_LE(cost, std::max(budget, ClipLibrary::MAX_STEP));
                work += cost;
            }
            EXPECT_EQ(sliced->DrawSome(budget), 0u) << "nothing is left";
            EXPECT_TRUE(sliced->Samples() == expected) << "the same samples either way";
            // Rounding the samples alone goes over each of them twice.
            EXPECT_GT(work, 2 * expected.size());
        }
    }
    // An effect is drawn whole by its first slice.
    auto tap = ClipLibrary::MakeNew("tap");
    EXPECT_EQ(tap->DrawSome(1), ClipLibrary::Get("tap")->Samples().size());
    EXPECT_TRUE(tap->Drawn());
}
