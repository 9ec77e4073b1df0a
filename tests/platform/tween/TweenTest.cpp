// Tween timing, passes, curves and lifetimes, stepped through the real frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Runs tweens on objects of an empty scene and reads back positions, scales, callbacks and the
// tween count after a known number of frames. A frame is 1/60 s, so frame counts stand for exact
// times: 30 frames are half of a 1 s pass. Tests that leave the duration at its default count on
// it being 1 s. The Easing tests need no world and call the curve functions directly.
class Tweens : public ::testing::Test {
protected:
    SceneObject& MakeObject(const char* name = "thing") {
        SceneObject& o = world.Scene().CreateObject(name);
        world.Scene().Wake(o);
        return o;
    }
    // World position, so a parent's offset is included.
    float X(const SceneObject& o) const { return o.GetTransform().Position().x; }
    TweenSystem& System() { return world.Engine().GetTweens(); }

    void SetUp() override {
        world.Load("T", [](Scene&) {});
    }
    TestWorld world;
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneAndParsesByItsName) {
    // Relies on the enumerators running without gaps from 0 and on InOutBounce being the last; a
    // curve added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e) << EaseName(e);
    }
    EXPECT_EQ(ParseEase("EASEOUTBACK"), Ease::OutBack);
    EXPECT_FALSE(ParseEase("easeSideways").has_value());
}

TEST(Easing, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Quadratic in at 0.5 gives 0.5 * 0.5 = 0.25, and out mirrors it as 1 - 0.25 = 0.75. The last
    // two rows show that a time outside 0..1 is clamped to the nearer end.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 0.5f, std::sin(PI / 4)},
        {Ease::Linear, -1, 0},         {Ease::Linear, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    // The time is clamped but the result is not, so code that uses a curve value must cope with
    // values outside 0..1.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f) << "back overshoots before settling";
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "back pulls away before leaving";
}

TEST_F(Tweens, TimingPassesAndPingPongFollowGameTime) {
    struct Check {
        // Counted from the start of the case, not from the previous check, so the checks must be
        // in rising order.
        int frame;
        float x;
        int completions;
    };
    struct Case {
        const char* name;
        float delay, duration;
        // Number of passes; zero or a negative number repeats without end.
        int loops;
        bool pingPong;
        Ease ease;
        // In "two passes restart", frame 60 expects 0 because the second pass has begun, while
        // frame 120 ends the last pass and stays at 10. In "ping-pong returns", frame 75 is 1.25
        // s, a quarter of the way back: 10 - 2.5 = 7.5. In "endless", frame 630 is 10.5 s, halfway
        // through the eleventh pass, hence 5.
        std::vector<Check> checks;
    };
    // The object starts at x = 0 and moves to x = 10; frames are 1/60 s.
    const Case cases[] = {
        {"one pass",
         0,
         1,
         1,
         false,
         Ease::Linear,
         {{30, 5, 0}, {59, 10 * 59 / 60.0f, 0}, {60, 10, 1}, {120, 10, 1}}},
        {"delayed", 0.5f, 1, 1, false, Ease::Linear, {{30, 0, 0}, {60, 5, 0}, {90, 10, 1}}},
        {"two passes restart",
         0,
         1,
         2,
         false,
         Ease::Linear,
         {{60, 0, 0}, {90, 5, 0}, {120, 10, 1}}},
        {"ping-pong returns",
         0,
         1,
         2,
         true,
         Ease::Linear,
         {{75, 7.5f, 0}, {90, 5, 0}, {120, 0, 1}}},
        {"ping-pong odd ends away", 0, 1, 3, true, Ease::Linear, {{150, 5, 0}, {180, 10, 1}}},
        {"endless", 0, 1, 0, false, Ease::Linear, {{630, 5, 0}, {1200, 0, 0}}},
        {"negative loops are endless", 0, 1, -3, false, Ease::Linear, {{630, 5, 0}}},
        {"eased", 0, 1, 1, false, Ease::InQuad, {{30, 2.5f, 0}, {60, 10, 1}}},
        {"no duration jumps", 0.5f, 0, 1, false, Ease::Linear, {{29, 0, 0}, {30, 10, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = MakeObject();
        int completions = 0;
        TweenSettings s;
        s.delay = c.delay;
        s.duration = c.duration;
        s.loopCount = c.loops;
        s.pingPong = c.pingPong;
        s.ease = c.ease;
        s.onComplete = [&completions] { ++completions; };
        Tween::Move(o, {10, 0, 0}, s);
        int frame = 0;
        for (const Check& check : c.checks) {
            world.Frames(check.frame - frame);
            frame = check.frame;
            EXPECT_NEAR(X(o), check.x, 1e-3f) << "frame " << frame;
            // The completion runs once after the last pass, not after each pass, and not at all
            // while a tween is endless.
            EXPECT_EQ(completions, check.completions) << "frame " << frame;
        }
        // Endless tweens would otherwise run on into the next case, holding a callback that refers
        // to this round's `completions`.
        world.Scene().Destroy(o);
        world.Frames(1);
    }
}

TEST_F(Tweens, StartValuesAreReadWhenTheDelayEnds) {
    SceneObject& o = MakeObject();
    TweenSettings s;
    s.delay = 0.5f;
    s.duration = 1;
    Tween::Move(o, {10, 0, 0}, s);
    world.Frames(15);
    // Frame 15 is 0.25 s, still inside the delay of 0.5 s. The pass therefore runs from 4 to 10
    // and stands at 4 + 6 * 0.5 = 7 halfway; a start read at the call would give 5.
    o.GetTransform().SetPosition({4, 0, 0});
    world.Frames(45);  // 1 s in: halfway through the pass from 4
    EXPECT_NEAR(X(o), 7, 1e-3f);
}

TEST_F(Tweens, TweensAreDroppedWithTheirObject) {
    struct Case {
        const char* name;
        void (*cut)(SceneObject& o, SceneObject& parent);
        // Whether the child object still exists after the cut.
        bool alive;
    };
    const Case cases[] = {
        {"disabled", [](SceneObject& o, SceneObject&) { o.SetActive(false); }, true},
        {"parent disabled", [](SceneObject&, SceneObject& p) { p.SetActive(false); }, true},
        // A pooled cube handed back and out again in one frame must not keep its old tween.
        {"disabled and enabled again at once",
         [](SceneObject& o, SceneObject&) {
             o.SetActive(false);
             o.SetActive(true);
         },
         true},
        {"destroyed", [](SceneObject& o, SceneObject&) { o.GetScene().Destroy(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& parent = MakeObject("parent");
        SceneObject& o = world.Scene().CreateObject("child", &parent);
        world.Scene().Wake(o);
        // `o` may dangle after the cut, so the checks go through this reference, which turns false
        // when the object is destroyed.
        ObjectRef<SceneObject> ref(o);
        bool completed = false;
        TweenSettings s;
        s.onComplete = [&completed] { completed = true; };
        TweenId id = Tween::Move(o, {10, 0, 0}, s);
        world.Frames(30);
        c.cut(o, parent);
        world.Frames(1);
        EXPECT_FALSE(System().IsRunning(id));
        EXPECT_EQ(System().Count(), 0u);
        ASSERT_EQ(static_cast<bool>(ref), c.alive);
        if (ref) {
            // Both are switched on whatever the case had disabled, so the object is active again
            // and a tween that was merely paused would move it.
            parent.SetActive(true);
            o.SetActive(true);
            float stopped = X(*ref);
            world.Frames(60);
            EXPECT_FLOAT_EQ(X(*ref), stopped) << "a dropped tween does not come back";
        }
        EXPECT_FALSE(completed);
        world.Scene().Destroy(parent);
        world.Frames(1);
    }
}

TEST_F(Tweens, CancelStopsWhereItIsWithoutTheCompletion) {
    SceneObject& o = MakeObject();
    int completions = 0;
    TweenSettings s;
    // Both tweens share this counter. Move is cancelled halfway at x = 5 and Scale runs to its
    // end, so the total is 1.
    s.onComplete = [&] { ++completions; };
    TweenId move = Tween::Move(o, {10, 0, 0}, s);
    Tween::Scale(o, {3, 3, 3}, s);
    world.Frames(30);
    System().Cancel(move);
    world.Frames(30);
    EXPECT_NEAR(X(o), 5, 1e-3f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 3, 1e-3f);
    EXPECT_EQ(completions, 1);

    Tween::Move(o, {0, 0, 0}, s);
    Tween::Scale(o, {1, 1, 1}, s);
    world.Frames(10);
    EXPECT_TRUE(Tween::IsTweening(o));
    Tween::CancelAll(o);
    // Checked without running a frame: the cancellation counts at once.
    EXPECT_FALSE(Tween::IsTweening(o));
    world.Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, CompletionMayChainATweenAndDestroyItsOwnObject) {
    SceneObject& o = MakeObject();
    ObjectRef<SceneObject> ref(o);
    TweenSettings second;
    second.duration = 0.5f;
    // The callbacks run in later frames, so they hold the object through a reference that can be
    // tested, and `first` carries its own copy of `second`.
    second.onComplete = [ref] {
        if (ref) ref->GetScene().Destroy(*ref);
    };
    TweenSettings first;
    first.duration = 0.5f;
    first.onComplete = [ref, second] {
        if (ref) Tween::Move(*ref, {0, 5, 0}, second);
    };
    Tween::Move(o, {10, 0, 0}, first);
    world.Frames(30);
    EXPECT_NEAR(X(o), 10, 1e-3f);
    world.Frames(15);
    // The first pass ends at frame 30 and starts the second there; 15 frames are half of its 0.5
    // s, so y is 2.5.
    EXPECT_NEAR(o.GetTransform().Position().y, 2.5f, 1e-3f)
        << "the chained pass counts from the frame that made it";
    world.Frames(15);
    EXPECT_FALSE(ref);
    EXPECT_EQ(System().Count(), 0u);
}

TEST_F(Tweens, KindsDriveTheirOwnValues) {
    SceneObject& parent = MakeObject("parent");
    // The offset separates the two kinds of move: the local one ends at 100 + 1 = 101 in the
    // world, the global one at 1.
    parent.GetTransform().SetPosition({100, 0, 0});
    SceneObject& local = world.Scene().CreateObject("local", &parent);
    SceneObject& global = world.Scene().CreateObject("world", &parent);
    SceneObject& spin = MakeObject("spin");
    world.Scene().Wake(local);
    world.Scene().Wake(global);
    std::vector<float> values;
    TweenSettings s;
    Tween::MoveLocal(local, {1, 2, 3}, s);
    Tween::Move(global, {1, 2, 3}, s);
    Tween::Rotate(spin, {0, 360, 0}, s);
    Tween::Value(
        spin, 1, 0, [&values](float v) { values.push_back(v); }, s);
    world.Frames(15);
    // A whole turn is a turn, not a rotation to where it started.
    EXPECT_NEAR(spin.GetTransform().Rotation().EulerAngles().y, 90, 0.1f);
    world.Frames(45);
    EXPECT_NEAR(local.GetTransform().LocalPosition().x, 1, 1e-3f);
    EXPECT_NEAR(local.GetTransform().Position().x, 101, 1e-3f);
    EXPECT_NEAR(global.GetTransform().Position().x, 1, 1e-3f);
    ASSERT_FALSE(values.empty());
    // One frame into the pass from 1 to 0 the value is about 1 - 1/60 = 0.98, so the callback must
    // start early in the pass.
    EXPECT_GT(values.front(), 0.9f);
    EXPECT_FLOAT_EQ(values.back(), 0);
    // Read backwards the values must ascend, which means they never rose during the pass.
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
}

TEST_F(Tweens, AnInactiveObjectGetsNoTween) {
    SceneObject& o = MakeObject();
    o.SetActive(false);
    // The id 0 reports that no tween was made.
    EXPECT_EQ(Tween::Move(o, {1, 0, 0}, {}), 0u);
    EXPECT_EQ(System().Count(), 0u);
}
