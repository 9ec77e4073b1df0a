// The game on a machine without a sound card: one line of its own says so, and the sound
// library's diagnostics stay off the player's terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

/// How often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(NoSoundCard, OnlyTheGamesOwnLineSaysSo) {
    // ALSA is made to look for a card that no machine has, so this machine's own card, if any,
    // does not answer either. The variables are the test program's own: ctest runs each test in
    // a process of its own.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "no-such-card", 1);
    TempDir data;
    auto run = RunProgram({"--frames", "120", "--scene", "Main", "--data-dir", data.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "ALSA lib"), 0) << run.err;
    EXPECT_LE(Occurrences(run.err, "no sound device"), 1) << run.err;
}

}  // namespace
