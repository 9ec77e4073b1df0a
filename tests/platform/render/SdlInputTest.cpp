// Finger bookkeeping of the window's input: phases across frames, small finger ids, pixels.
#include <gtest/gtest.h>

#include "platform/input/SdlInput.h"

namespace {

using platform::InputState;
using platform::SdlInput;
using platform::TouchPhase;

// Feeds finger and key events straight into SdlInput, with no window, then calls Emit once per
// simulated frame and checks what it writes. Positions go in as fractions of the window and come
// out as pixels of the size passed to Emit. The SdlInput carries its fingers from one frame to the
// next, so the order of events and frames in a test is part of what is tested.
constexpr std::int64_t MOUSE = -1;  // the device SDL gives touches it makes from the mouse

// Each call is one frame. Emit moves the phases on inside in, so a call whose result is dropped
// still counts.
std::vector<platform::Touch> Frame(SdlInput& in) {
    InputState s;
    in.Emit(s, 540, 960);
    return s.touches;
}

TEST(SdlInput, AFingerBeginsMovesRestsAndEnds) {
    SdlInput in;
    in.FingerDown(MOUSE, 0, 0.5f, 0.25f);
    auto f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].fingerId, 0);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    // 0.5 of the width 540 is 270, and 0.25 of the height 960 is 240.
    EXPECT_FLOAT_EQ(f[0].position.x, 270);
    EXPECT_FLOAT_EQ(f[0].position.y, 240);

    in.FingerMotion(MOUSE, 0, 0.6f, 0.25f);
    f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(f[0].position.x, 324);

    f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Stationary);

    in.FingerUp(MOUSE, 0, 0.6f, 0.3f);
    f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(f[0].position.y, 288);
    EXPECT_TRUE(Frame(in).empty());
}

TEST(SdlInput, AClickWithinOneFrameStillBeginsBeforeItEnds) {
    SdlInput in;
    in.FingerDown(MOUSE, 0, 0.1f, 0.1f);
    in.FingerMotion(MOUSE, 0, 0.2f, 0.1f);
    in.FingerUp(MOUSE, 0, 0.2f, 0.1f);
    // Three events wait for this one frame. It reports Began and holds the end back for the next
    // Emit, so code that acts on Began does not miss a quick click.
    auto f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    f = Frame(in);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame(in).empty());
}

TEST(SdlInput, FingersGetTheLowestFreeIds) {
    SdlInput in;
    in.FingerDown(7, 9001, 0.1f, 0.1f);
    in.FingerDown(7, 9002, 0.2f, 0.2f);
    auto f = Frame(in);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].fingerId, 0);
    EXPECT_EQ(f[1].fingerId, 1);
    in.FingerUp(7, 9001, 0.1f, 0.1f);
    // Lets the Ended touch of 9001 go out before the next finger lands.
    Frame(in);
    in.FingerDown(7, 9003, 0.3f, 0.3f);
    f = Frame(in);
    ASSERT_EQ(f.size(), 2u);
    // The finger that has been down longer comes first, so the list is not sorted by id.
    EXPECT_EQ(f[0].fingerId, 1);
    EXPECT_EQ(f[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(f[1].fingerId, 0) << "the freed id 0 is handed out again";
    EXPECT_EQ(f[1].phase, TouchPhase::Began);
}

TEST(SdlInput, EventsOfUnknownFingersAreIgnored) {
    SdlInput in;
    in.FingerMotion(MOUSE, 0, 0.5f, 0.5f);
    in.FingerUp(MOUSE, 0, 0.5f, 0.5f);
    EXPECT_TRUE(Frame(in).empty());
}

TEST(SdlInput, KeysArriveOnceAndThePointerFollowsTheLastTouch) {
    SdlInput in;
    in.KeyDown(platform::Key::Escape);
    in.FingerDown(MOUSE, 0, 0.25f, 0.5f);
    InputState s;
    in.Emit(s, 540, 960);
    EXPECT_EQ(s.keysDown.count(platform::Key::Escape), 1u);
    EXPECT_FLOAT_EQ(s.pointer.x, 135);
    InputState next;
    in.Emit(next, 540, 960);
    EXPECT_TRUE(next.keysDown.empty());
}

}  // namespace
