// The generic tween: what each kind moves, where it ends, and when its events fire.
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/GenericButtonTween.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using game::GenericButtonTween;
using game::TweenType;
using platform::Vec3;
using testing_support::TestWorld;

namespace {

// Compares each axis on its own, so a failure names the axis that is off. The tolerance absorbs
// float rounding in the tweened values.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// One object at `start` with a tween set up by `configure` before it wakes.
struct TweenScene {
    explicit TweenScene(Vec3 start, const std::function<void(GenericButtonTween&)>& configure,
                        std::uint32_t seed = 1)
        : world(Seeded(seed)) {
        world.Load("Tween", [&](platform::Scene& s) {
            object = &s.CreateObject("Animated");
            object->GetTransform().SetPosition(start);
            tween = &object->AddBehaviour<GenericButtonTween>();
            // These defaults come before configure, so a test can override them, as the endless
            // loop test does with loopCount.
            tween->duration = 1;
            tween->loopCount = 1;
            // The callback holds this scene's address, so a TweenScene has to stay where it was
            // constructed while its tween can still finish.
            tween->PostTweenEvent.push_back([this] { ++finished; });
            configure(*tween);
        });
    }
    static TestWorld::Options Seeded(std::uint32_t seed) {
        TestWorld::Options o;
        o.seed = seed;
        return o;
    }
    Vec3 Position() const { return object->GetTransform().Position(); }

    TestWorld world;
    platform::SceneObject* object = nullptr;
    GenericButtonTween* tween = nullptr;
    int finished = 0;
};

}  // namespace

// The kinds treat the axes they are not named after differently. From {1, 2, 4} with to = 3, MoveZ
// also brings x and y to 0, MoveX keeps y and z, and MoveUp sets y to 3 and takes 2 off z. MoveY
// and None neither move nor report an end, since MoveY waits for a call to MoveCube.
TEST(GenericButtonTween, EachKindEndsWhereItsTableSays) {
    struct Case {
        TweenType type;
        Vec3 position;
        Vec3 scale;
        float yaw;
        int finished;
    };
    const Vec3 start{1, 2, 4};
    const Case cases[] = {
        {TweenType::Scale, start, {3, 3, 3}, 0, 1},
        {TweenType::Move, {3, 3, 3}, {1, 1, 1}, 0, 1},
        {TweenType::Rotate, start, {1, 1, 1}, 3, 1},
        {TweenType::MoveZ, {0, 0, 3}, {1, 1, 1}, 0, 1},
        {TweenType::MoveY, start, {1, 1, 1}, 0, 0},
        {TweenType::MoveX, {3, 2, 4}, {1, 1, 1}, 0, 1},
        {TweenType::MoveUp, {1, 3, 2}, {1, 1, 1}, 0, 1},
        {TweenType::None, start, {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TweenScene scene(start, [&](GenericButtonTween& t) {
            t.tweenType = c.type;
            t.to = 3;
        });
        // Just past the one-second duration, so the final value is in place and the end event has
        // fired.
        scene.world.Seconds(1.1);
        ExpectNear(scene.Position(), c.position);
        ExpectNear(scene.object->GetTransform().LocalScale(), c.scale);
        EXPECT_NEAR(scene.object->GetTransform().Rotation().EulerAngles().y, c.yaw, 0.05f);
        EXPECT_EQ(scene.finished, c.finished);
    }
}

TEST(GenericButtonTween, MoveUpCoinRisesToItsHeightWithAWholeStepAside) {
    // The sideways step is random, so several seeds are tried. Each one must land within the range
    // and on a whole step.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TweenScene scene(
            {1, 0, 4},
            [](GenericButtonTween& t) {
                t.tweenType = TweenType::MoveUpCoin;
                t.to = 3;
            },
            seed);
        scene.world.Seconds(1.1);
        const Vec3 p = scene.Position();
        EXPECT_NEAR(p.y, 3, 1e-3f);
        // From x = 1 the step may be -2, -1, 0 or +1, so the coin ends between -1 and 2. The same
        // range applies to z around 4.
        EXPECT_GE(p.x, 1 - 2 - 1e-3f);
        EXPECT_LE(p.x, 1 + 1 + 1e-3f);
        EXPECT_GE(p.z, 4 - 2 - 1e-3f);
        EXPECT_LE(p.z, 4 + 1 + 1e-3f);
        EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);
        EXPECT_NEAR(p.z, std::round(p.z), 1e-3f);
    }
}

TEST(GenericButtonTween, FromSetsTheStartScaleOnlyWhenAboveZero) {
    for (float from : {0.0f, 0.5f, -1.0f}) {
        SCOPED_TRACE(from);
        TweenScene scene({}, [&](GenericButtonTween& t) {
            // With no tween running, the scale read below is the one left by set-up alone.
            t.tweenType = TweenType::None;
            t.from = from;
        });
        const float expected = from > 0 ? from : 1;
        ExpectNear(scene.object->GetTransform().LocalScale(), {expected, expected, expected});
    }
}

TEST(GenericButtonTween, PreTweenEventFiresAtSetUp) {
    int fired = 0;
    TweenScene scene({}, [&](GenericButtonTween& t) {
        t.tweenType = TweenType::None;
        t.PreTweenEvent.push_back([&] { ++fired; });
    });
    // The event has already fired by the time the constructor returns, without a frame being run
    // by the test.
    EXPECT_EQ(fired, 1);
    scene.object->SetActive(false);
    scene.object->SetActive(true);
    EXPECT_EQ(fired, 1) << "set-up happens once";
}

TEST(GenericButtonTween, CodeDrivenMovesRunOnlyForTheirKind) {
    TweenScene cube({0, 5, 0}, [](GenericButtonTween& t) {
        t.tweenType = TweenType::Scale;
        // The scale runs from 1 to 1, so this tween changes nothing visible and the test can look
        // at the position alone.
        t.to = 1;
    });
    cube.world.Seconds(1.1);
    cube.tween->MoveCube({2, 0, 9});
    cube.tween->MoveField();
    cube.world.Seconds(1.1);
    ExpectNear(cube.Position(), {0, 5, 0});

    TweenScene pattern({0, 5, 0}, [](GenericButtonTween& t) { t.tweenType = TweenType::MoveY; });
    pattern.tween->MoveCube({2, 0, 9});
    // MoveField acts on the MoveZ kind, so this call must not disturb the move that MoveCube has
    // just started.
    pattern.tween->MoveField();
    pattern.world.Seconds(0.5);
    // Half-way in time is also half-way in space: the middle between {0, 5, 0} and {2, 0, 9}.
    ExpectNear(pattern.Position(), {1, 2.5f, 4.5f});
    pattern.world.Seconds(0.6);
    ExpectNear(pattern.Position(), {2, 0, 9});
    EXPECT_EQ(pattern.finished, 1);

    TweenScene field({0, 0, 0}, [](GenericButtonTween& t) { t.tweenType = TweenType::MoveZ; });
    // The MoveZ kind already glides once when enabled. That glide has to end first, so that the
    // two finishes can be counted apart.
    field.world.Seconds(1.1);
    // The target is changed before MoveField is called, and the slide that follows goes to the new
    // value.
    field.tween->to = -37;
    field.tween->MoveField();
    field.world.Seconds(1.1);
    ExpectNear(field.Position(), {0, 0, -37});
    EXPECT_EQ(field.finished, 2) << "the glide on enable and the slide away";
}

TEST(GenericButtonTween, LoopCountOnePlaysOnceAndZeroNeverStops) {
    TweenScene once({}, [](GenericButtonTween& t) {
        t.tweenType = TweenType::MoveX;
        t.to = 4;
    });
    once.world.Seconds(5);
    EXPECT_EQ(once.finished, 1);

    TweenScene endless({}, [](GenericButtonTween& t) {
        t.tweenType = TweenType::MoveX;
        t.to = 4;
        t.loopCount = 0;
    });
    // Ten whole passes and half of the eleventh, so x is half-way to 4. Passes that end inside an
    // endless loop do not fire the end event.
    endless.world.Seconds(10.5);
    EXPECT_EQ(endless.finished, 0);
    EXPECT_NEAR(endless.Position().x, 2, 1e-2f) << "each pass starts again from the start";
}

TEST(GenericButtonTween, EveryEnableStartsAFreshTweenFromWhereTheObjectIs) {
    TweenScene scene({0, 0, 0}, [](GenericButtonTween& t) {
        t.tweenType = TweenType::MoveUp;
        t.to = 1;
    });
    scene.world.Seconds(1.1);
    ExpectNear(scene.Position(), {0, 1, -2});
    scene.object->SetActive(false);
    scene.object->SetActive(true);
    scene.world.Seconds(1.1);
    // The height is an absolute target and stays at 1, while the step in z is relative and adds
    // up: -2 and then -4.
    ExpectNear(scene.Position(), {0, 1, -4});
    EXPECT_EQ(scene.finished, 2);
}

/// A pop from 0.6 to full size over a second, as panels and buttons use it.
void Pop(GenericButtonTween& t, bool restart) {
    t.tweenType = TweenType::Scale;
    t.from = 0.6f;
    t.to = 1;
    t.restart = restart;
}

float ScaleOf(const TweenScene& s) {
    return s.object->GetTransform().LocalScale().x;
}

TEST(GenericButtonTween, ARestartingPopStartsAgainFromItsStartScaleEachTime) {
    struct Case {
        const char* name;
        /// What happens half-way through the first pop.
        std::function<void(TweenScene&)> midWay;
    };
    const Case cases[] = {
        {"closed and opened again",
         [](TweenScene& s) {
             s.object->SetActive(false);
             s.object->SetActive(true);
         }},
        {"played again while it runs", [](TweenScene& s) { s.tween->Play(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene({}, [](GenericButtonTween& t) { Pop(t, true); });
        scene.world.Seconds(0.5);
        ASSERT_GT(ScaleOf(scene), 0.7f);
        ASSERT_TRUE(scene.tween->IsPlaying());
        c.midWay(scene);
        // No frame runs between the restart and this check, so the start scale must be set by the
        // restart itself and not by the first update.
        EXPECT_FLOAT_EQ(ScaleOf(scene), 0.6f) << "from the start, not from where it stopped";
        EXPECT_TRUE(scene.tween->IsPlaying());
        // This is one second after the first pop began. Had the first tween gone on beside the new
        // one, the scale would have reached 1 by now.
        scene.world.Seconds(0.5);
        EXPECT_LT(ScaleOf(scene), 0.99f) << "a whole second again, with one tween at work";
        scene.world.Seconds(0.6);
        EXPECT_FLOAT_EQ(ScaleOf(scene), 1);
        EXPECT_FALSE(scene.tween->IsPlaying());
        EXPECT_EQ(scene.finished, 1) << "the pop cut short reports no end";
    }
}

TEST(GenericButtonTween, WithoutRestartAPlayGoesOnFromWhereTheObjectIs) {
    TweenScene scene({}, [](GenericButtonTween& t) { Pop(t, false); });
    scene.world.Seconds(1.1);
    ASSERT_FLOAT_EQ(ScaleOf(scene), 1);
    // With restart off, the start scale of 0.6 is not applied again. The tween still takes its
    // whole second, so the second finish comes only after the next two waits.
    scene.tween->Play();
    scene.world.Seconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(scene), 1) << "from full size to full size";
    EXPECT_EQ(scene.finished, 1);
    scene.world.Seconds(0.6);
    EXPECT_EQ(scene.finished, 2);

    scene.object->SetActive(false);
    scene.tween->Play();
    EXPECT_FALSE(scene.tween->IsPlaying()) << "an object that is off plays nothing";
}

TEST(GenericButtonTween, DestroyMeNowOrAfterWholeSeconds) {
    TweenScene now({}, [](GenericButtonTween& t) { t.tweenType = TweenType::None; });
    // The reference turns false once the object is destroyed, whereas the raw pointers in the
    // scene cannot tell and must not be used after that.
    platform::ObjectRef<platform::SceneObject> a(now.object);
    now.tween->DestroyMe();
    now.world.Frames(1);
    EXPECT_FALSE(a);

    TweenScene later({}, [](GenericButtonTween& t) { t.tweenType = TweenType::None; });
    platform::ObjectRef<platform::SceneObject> b(later.object);
    later.tween->DestroyMe(2);
    // 1.9 and then 2.1 seconds lie on either side of the delay of 2.
    later.world.Seconds(1.9);
    EXPECT_TRUE(b);
    later.world.Seconds(0.2);
    EXPECT_FALSE(b);
}
