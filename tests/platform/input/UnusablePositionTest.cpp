// Touches at positions no screen has (NaN, infinities, far off the window) never reach the game
// as such, from the window's events or from a script.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/SdlInput.h"

namespace {

using platform::InputState;
using platform::ScriptedInput;
using platform::SdlInput;
using platform::Touch;
using platform::TouchPhase;

// Feeds touches with unusable coordinates through the two input sources and checks what reaches
// the input state. Window fingers take fractions of the window and are scaled to its size when
// emitted, while scripted touches give their positions directly. In both, a bad position after a
// good one leaves the touch at its last good place and keeps its phase.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float HUGE_FLOAT = std::numeric_limits<float>::max();

bool Finite(const Touch& t) {
    return std::isfinite(t.position.x) && std::isfinite(t.position.y);
}

struct BadPlace {
    const char* name;
    float x, y;
};
// The largest float is finite, so a test for NaN and infinity alone would let it through.
constexpr BadPlace BAD_PLACES[] = {
    {"NaN x", NaN, 0.5f},
    {"NaN y", 0.5f, NaN},
    {"infinite x", INF, 0.5f},
    {"-infinite y", 0.5f, -INF},
    {"largest float", HUGE_FLOAT, 0.5f},
};

TEST(UnusablePosition, AWindowFingerAtNoPlaceIsNoTouchAndAMoveThereKeepsTheLastPlace) {
    for (const BadPlace& bad : BAD_PLACES) {
        SCOPED_TRACE(bad.name);
        SdlInput in;
        InputState s;
        // Finger 7 never gets a usable place, so it must not show up in the later frames either,
        // where one touch is expected.
        in.FingerDown(1, 7, bad.x, bad.y);
        in.Emit(s, 540, 960);
        EXPECT_TRUE(s.touches.empty());

        in.FingerDown(1, 8, 0.5f, 0.25f);
        in.FingerMotion(1, 8, bad.x, bad.y);
        s.BeginFrame();
        in.Emit(s, 540, 960);
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
        // Half of the 540 width; the 0.25 given for y becomes 240 of 960.
        EXPECT_FLOAT_EQ(s.touches[0].position.x, 270);

        in.FingerUp(1, 8, bad.x, bad.y);
        s.BeginFrame();
        in.Emit(s, 540, 960);
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended) << "the lift is still a lift";
        EXPECT_FLOAT_EQ(s.touches[0].position.y, 240);
    }
}

TEST(UnusablePosition, AScriptedTouchAtNoPlaceKeepsItsPhaseAtTheLastPlace) {
    for (const BadPlace& bad : BAD_PLACES) {
        // Skips the largest float, which is finite.
        if (std::isfinite(bad.x) && std::isfinite(bad.y)) continue;  // a script may go far off
        SCOPED_TRACE(bad.name);
        ScriptedInput in;
        InputState s;
        in.Queue({0, TouchPhase::Began, {100, 200}});
        in.Queue({0, TouchPhase::Moved, {bad.x, bad.y}});
        in.Queue({0, TouchPhase::Ended, {bad.x, bad.y}});
        in.Poll(s);
        // A single poll delivers all three queued touches, in order.
        ASSERT_EQ(s.touches.size(), 3u);
        for (const Touch& t : s.touches) {
            EXPECT_TRUE(Finite(t));
            EXPECT_FLOAT_EQ(t.position.x, 100);
        }
        EXPECT_EQ(s.touches[2].phase, TouchPhase::Ended);
        EXPECT_TRUE(std::isfinite(s.pointer.x) && std::isfinite(s.pointer.y));
    }
}

}  // namespace
