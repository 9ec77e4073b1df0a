// Throws on the real field and physics: touch, flight, merges, bounces and the game-over line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/board/InputManager.h"
#include "tests/game/board/BoardScene.h"

namespace board_test {
namespace {

using platform::TouchPhase;
using platform::Vec2;
namespace field = scenes::field;

// The two waits bracket the spawn delay from both sides: 0.45 s after the tap TempCube still
// refers to the thrown cube, and a further 0.1 s later it must refer to another. A change to the
// delay has to keep it between those marks or move both.
TEST(Throw, ATapThrowsTheWaitingCubeStraightAt45AndTheNextWaitsHalfASecondLater) {
    BoardScene s;
    platform::ObjectRef<Cube> thrown(s.Launch());
    EXPECT_TRUE(thrown->aimLine->ActiveSelf());

    s.Tap(*thrown);
    // An exact comparison: the velocity must still be just what the throw set, with no trace of
    // sideways or upward motion.
    EXPECT_EQ(BoardScene::Velocity(*thrown), Vec3(0, 0, 45));
    EXPECT_TRUE(thrown->IsShooted());
    EXPECT_FALSE(thrown->aimLine->ActiveSelf());
    EXPECT_EQ(s.Spawner().TempCube().Get(), &thrown->Object()) << "the next cube came early";

    s.world.Seconds(0.45);
    EXPECT_EQ(s.Spawner().TempCube().Get(), &thrown->Object()) << "the next cube came early";
    s.world.Seconds(0.1);
    Cube& next = s.Launch();
    EXPECT_NE(&next, thrown.Get());
    EXPECT_NEAR(platform::Distance(next.GetTransform().Position(), field::LAUNCH_POINT), 0, 0.05f);
    EXPECT_TRUE(next.aimLine->ActiveSelf());
    EXPECT_FALSE(next.IsShooted());
}

TEST(Throw, ASecondTouchOnAThrownCubeDoesNothing) {
    BoardScene s;
    Cube& c = s.Launch();
    s.Tap(c);
    // The thrown cube is already moving, so its screen position is worked out after these frames;
    // a point taken before them would no longer lie on the cube.
    s.world.Frames(2);
    const Vec2 p = s.ScreenOf(c.GetTransform().Position());
    s.world.Touch(TouchPhase::Began, p);
    // Only x is compared afterwards, because the cube goes on flying along z between the two
    // touches.
    const Vec3 before = c.GetTransform().Position();
    s.world.Touch(TouchPhase::Moved, {p.x - 300, p.y});
    EXPECT_NEAR(c.GetTransform().Position().x, before.x, 0.01f);
    s.world.Touch(TouchPhase::Ended, {p.x - 300, p.y});
    // 0.6 s outlasts the spawn delay, so a second spawn would have had time to happen. The one
    // cube counted is the thrown one; the cube waiting at the launch point is not in this list.
    s.world.Seconds(0.6);
    EXPECT_EQ(s.BoardCubes().size(), 1u) << "a second release spawned another cube";
}

TEST(Throw, DraggingMovesOnlySidewaysAndStopsAtTheFieldEdges) {
    struct Row {
        const char* name;
        float dxPixels;
        // 0 is a marker here, not a position: such a row only has to end more than 0.1 to the
        // right of where it started.
        float expectedX;
    };
    const Row rows[] = {{"far left", -2000, -4}, {"far right", 2000, 4}, {"a little right", 40, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardScene s;
        Cube& c = s.Launch();
        const Vec3 start = c.GetTransform().Position();
        const Vec2 p = s.ScreenOf(start);
        s.world.Touch(TouchPhase::Began, p);
        // The finger also moves 50 pixels vertically, which must change neither the height nor the
        // depth of the cube.
        s.world.Touch(TouchPhase::Moved, {p.x + r.dxPixels, p.y - 50});
        const Vec3 now = c.GetTransform().Position();
        if (r.expectedX != 0)
            EXPECT_NEAR(now.x, r.expectedX, 1e-4);
        else
            EXPECT_GT(now.x, start.x + 0.1f);
        EXPECT_NEAR(now.y, start.y, 0.02f);
        EXPECT_NEAR(now.z, start.z, 0.02f);
        s.world.Touch(TouchPhase::Ended, {p.x + r.dxPixels, p.y});
        EXPECT_EQ(BoardScene::Velocity(c), Vec3(0, 0, 45));
    }
}

// Whatever a broken device or script reports, the cube under the finger keeps a position and a
// velocity the physics can step: a touch at no usable place moves nothing.
TEST(Throw, TouchesAtPositionsOffAnyScreenLeaveTheCubeFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Adding a screen coordinate to the largest float leaves it unchanged, since neighbouring
    // floats up there are about 2e31 apart. These rows are therefore finite touches far off the
    // screen, a different case from the infinite ones.
    const float huge = std::numeric_limits<float>::max();
    struct Row {
        const char* name;
        Vec2 offset;
    } rows[] = {
        {"NaN x", {nan, 0}},
        {"NaN y", {0, nan}},
        {"infinite x", {inf, 0}},
        {"-infinite y", {0, -inf}},
        {"largest float x", {huge, 0}},
        {"largest float y", {0, -huge}},
    };
    auto finite = [](Vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each bad position is tried twice, as the very first touch and as the target of a drag
        // that began properly on the cube, because the two reach the cube through different touch
        // phases.
        for (bool fromTheStart : {false, true}) {
            SCOPED_TRACE(fromTheStart ? "the touch begins there" : "the drag goes there");
            BoardScene s;
            Cube& c = s.Launch();
            const Vec2 p = s.ScreenOf(c.GetTransform().Position());
            const Vec2 bad{p.x + r.offset.x, p.y + r.offset.y};
            s.world.Touch(TouchPhase::Began, fromTheStart ? bad : p);
            s.world.Touch(TouchPhase::Moved, bad);
            EXPECT_TRUE(finite(c.GetTransform().Position())) << c.GetTransform().Position().x;
            // A usable move follows the bad one, so a NaN or infinity remembered from the earlier
            // touch would show up in the cube's position now. The release then happens at the bad
            // place again.
            s.world.Touch(TouchPhase::Moved, {p.x + 40, p.y});
            s.world.Touch(TouchPhase::Ended, bad);
            // Long enough for the physics to step many times and for the next cube to spawn; a
            // single bad number would spread through positions and velocities by then.
            s.world.Seconds(0.6);
            for (Cube* cube : s.BoardCubes()) {
                EXPECT_TRUE(finite(cube->GetTransform().Position()));
                EXPECT_TRUE(finite(BoardScene::Velocity(*cube)));
            }
            EXPECT_TRUE(finite(s.Launch().GetTransform().Position()));
        }
    }
}

TEST(Throw, TwoFingersHoldTwoCubesAndLiftingOneReleasesOnlyItsOwn) {
    BoardScene s;
    Cube& launch = s.Launch();
    Cube& board = s.Place(4, {3, 0, -4});
    s.world.Frames(2);
    const Vec2 a = s.ScreenOf(launch.GetTransform().Position());
    const Vec2 b = s.ScreenOf(board.GetTransform().Position());
    // Both touches are queued before one frame runs, so they arrive together and only the finger
    // number, the first value, tells them apart.
    s.world.Input().Queue({0, TouchPhase::Began, a});
    s.world.Input().Queue({1, TouchPhase::Began, b});
    s.world.Frames(1);
    // Finger 1 drags and finger 0 lifts within the same frame; neither event may be applied to the
    // other finger's cube.
    s.world.Input().Queue({1, TouchPhase::Moved, {b.x - 60, b.y}});
    s.world.Input().Queue({0, TouchPhase::Ended, a});
    s.world.Frames(1);

    EXPECT_TRUE(launch.IsShooted());
    EXPECT_FALSE(board.IsShooted());
    EXPECT_LT(board.GetTransform().Position().x, 3 - 0.1f);
    s.world.Input().Queue({1, TouchPhase::Ended, b});
    s.world.Frames(1);
    EXPECT_TRUE(board.IsShooted()) << "a board cube never thrown is thrown like the launch cube";
}

TEST(Throw, ThrowingAHeartShowsItsHearts) {
    BoardScene s;
    Cube& heart = s.PlaceSpecial(Cube::Type::HEART, field::LAUNCH_POINT);
    platform::SceneObject& hearts = s.world.Scene().CreateObject("HeartParticle", &heart.Object());
    // Hidden first, so the check at the end passes only if the release itself switched the child
    // on. OnTouchUp is called directly, with no touch going through the input.
    hearts.SetActive(false);
    heart.OnTouchUp({});
    EXPECT_TRUE(hearts.ActiveSelf());
}

TEST(Throw, AThrowCrossesTheFieldAndComesToRest) {
    BoardScene s;
    Cube& c = s.Launch();
    s.Tap(c);
    s.world.Seconds(3.0);
    EXPECT_GT(c.GetTransform().Position().z, field::FLOOR_FAR_Z - 4);
    EXPECT_LT(BoardScene::Velocity(c).Length(), 0.2f);
    EXPECT_LT(std::abs(c.GetTransform().Position().x), 4.9f);
    // A centre half a cube above zero means the cube lies flat on the floor; balanced on an edge
    // it would sit clearly higher than the 0.1 of tolerance allows.
    EXPECT_NEAR(c.GetTransform().Position().y, field::CUBE_SIZE / 2, 0.1f);
}

TEST(CubeMerge, AThrownEightIntoARestingEightLeavesOneSixteenAndScoresSixteen) {
    BoardScene s;
    Cube& resting = s.Place(8, {0, 0, 2});
    Cube& thrown = s.Launch();
    // The spawned value is overwritten so that the pair is equal whatever the spawner chose.
    thrown.SetValue(8);
    s.world.Frames(5);
    const int scoreBefore = s.Score().score;

    s.Tap(thrown);
    s.world.Seconds(2.5);

    std::vector<int> values;
    for (Cube* c : s.BoardCubes()) values.push_back(c->GetValue());
    // The whole list is compared, so a leftover 8 fails the test as surely as a missing 16.
    EXPECT_EQ(values, std::vector<int>{16});
    EXPECT_EQ(s.Score().score - scoreBefore, 16);
    // Two bools that differ mean exactly one of the two cubes is still on the board; which of them
    // survives the merge is left open.
    EXPECT_NE(BoardScene::OnBoard(platform::ObjectRef<Cube>(resting)),
              BoardScene::OnBoard(platform::ObjectRef<Cube>(thrown)));
}

TEST(CubeMerge, AMergedCubeHopsAndLandsAhead) {
    BoardScene s;
    Cube& a = s.Place(4, {0, 0, 4});
    s.world.Seconds(0.5);
    const float startZ = a.GetTransform().Position().z;
    // The hop is started directly rather than by a merge, after half a second in which the cube
    // has settled, so the distance is measured from its place of rest.
    a.FlyUp();
    s.world.Seconds(2.0);
    EXPECT_GT(a.GetTransform().Position().z, startZ + 2);
    EXPECT_NEAR(a.GetTransform().Position().y, field::CUBE_SIZE / 2, 0.1f);
}

TEST(CubeMerge, UnequalCubesOnlyBounce) {
    BoardScene s;
    Cube& resting = s.Place(4, {0, 0, 2});
    Cube& thrown = s.Launch();
    thrown.SetValue(8);
    s.world.Frames(5);
    const Vec3 restingAt = resting.GetTransform().Position();

    s.Tap(thrown);
    s.world.Seconds(2.5);

    EXPECT_EQ(resting.GetValue(), 4);
    EXPECT_EQ(thrown.GetValue(), 8);
    EXPECT_TRUE(resting.Object().ActiveSelf());
    EXPECT_TRUE(thrown.Object().ActiveSelf());
    EXPECT_GT(resting.GetTransform().Position().z, restingAt.z + 1) << "the hit did not push it";
    EXPECT_EQ(s.Score().score, 0);
}

TEST(CubeMerge, ThreeEqualCubesTouchingInOneStepMergeOnce) {
    BoardScene s;
    // Side by side, touching from the first step on.
    const float step = field::CUBE_SIZE;
    // The centres are one cube size apart, so the middle cube touches both neighbours at once. It
    // may take part in one merge only: 8, 8, 8 becomes 16 and 8, with 16 points.
    s.Place(8, {-step, 0, 4});
    s.Place(8, {0, 0, 4});
    s.Place(8, {step, 0, 4});
    s.world.Frames(3);

    std::vector<int> values;
    for (Cube* c : s.BoardCubes()) values.push_back(c->GetValue());
    // Sorted because either neighbour may be the one that merges, which changes the order of the
    // list.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{8, 16}));
    EXPECT_EQ(s.Score().score, 16);
}

/// Whether a cube centred at depth `z` overlaps the game-over line (with a little slack for the
/// collision margins).
bool OnTheLine(float z) {
    // Two spans overlap when their centres are no further apart than the sum of their half
    // lengths, here half a cube plus half the line's depth.
    return std::abs(z - field::LINE_Z) <= field::CUBE_SIZE / 2 + field::LINE_DEPTH / 2 + 0.1f;
}

TEST(GameoverLine, AThrowEntersOnceAndACubeKnockedBackEndsTheGame) {
    BoardScene s;
    Cube& c = s.Launch();
    s.Tap(c);
    s.world.Seconds(1.0);
    EXPECT_EQ(c.crossCount, 1);
    EXPECT_FALSE(s.Gameplay().isGameOver);
    // A precondition for the rest: the cube has to be beyond the line before it is sent back, or
    // its return would not count as a second entry.
    ASSERT_GT(c.GetTransform().Position().z, field::LINE_Z + field::CUBE_SIZE)
        << "the throw did not carry the cube past the line";

    // Back towards the launch point, one frame at a time: the game ends in the frame the cube
    // reaches the line, not before and not without it.
    c.Object().GetBehaviour<platform::RigidBody>()->SetVelocity({0, 0, -40});
    bool reached = false;
    for (int frame = 0; frame < 90 && !s.Gameplay().isGameOver; ++frame) {
        s.world.Frames(1);
        // Updated before the check below, so a game that ends in the very frame the cube reaches
        // the line passes, while one frame earlier fails. Once true it stays true.
        reached = reached || OnTheLine(c.GetTransform().Position().z);
        if (!reached) {
            EXPECT_FALSE(s.Gameplay().isGameOver)
                << "the game ended with the cube at z " << c.GetTransform().Position().z;
        }
    }
    EXPECT_TRUE(reached) << "the cube never came back to the line";
    EXPECT_EQ(c.crossCount, 2);
    EXPECT_TRUE(s.Gameplay().isGameOver);
}

TEST(GameoverLine, ABoardCubePushedBackCountsItsFirstEntryOnly) {
    BoardScene s;
    Cube& c = s.Place(4, {0, 0, -6});
    s.world.Frames(2);
    c.Object().GetBehaviour<platform::RigidBody>()->SetVelocity({0, 0, -8});
    s.world.Seconds(1.0);
    // This cube was placed on the board and never thrown across the line, so its first entry,
    // though it comes from the far side, is the free one and the game goes on.
    EXPECT_EQ(c.crossCount, 1);
    EXPECT_FALSE(s.Gameplay().isGameOver);
}

TEST(GameoverLine, CountsNothingWhileHidden) {
    BoardScene s;
    Cube& c = s.Launch();
    s.Gameplay().lineGameOver->SetActive(false);
    s.Tap(c);
    s.world.Seconds(1.0);
    EXPECT_EQ(c.crossCount, 0);
}

TEST(FieldLayout, ANewFieldGlidesIntoPlaceAndTheOldOneLeavesWithItsCubes) {
    BoardScene s;
    platform::ObjectRef<Cube> onBoard(s.Place(8, {2, 0, 6}));
    platform::ObjectRef<platform::SceneObject> oldField(s.Gameplay().actualField);
    s.Gameplay().OnClickSpawnField();
    s.world.Seconds(field::FIELD_SLIDE_SECONDS + 0.5);

    // The reference tests false once its object is destroyed, which is how the test sees the old
    // field go without touching freed memory.
    EXPECT_FALSE(oldField) << "the old field was not destroyed";
    platform::SceneObject* now = s.Gameplay().actualField.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_NEAR(platform::Distance(now->GetTransform().Position(), Vec3::Zero()), 0, 1e-3f);
    ASSERT_TRUE(onBoard) << "the pool lost a cube with the old field";
    EXPECT_FALSE(onBoard->Object().ActiveSelf()) << "the old board's cube went back to the pool";
    EXPECT_EQ(onBoard->Object().Parent(), nullptr);
    EXPECT_NEAR(platform::Distance(s.Launch().GetTransform().Position(), field::LAUNCH_POINT), 0,
                0.05f);
    // The new field's line is live: a throw enters it once.
    Cube& c = s.Launch();
    s.Tap(c);
    s.world.Seconds(1.0);
    EXPECT_EQ(c.crossCount, 1);
}

TEST(FieldLayout, TheEdgesMatchTheScreenAndASlidFieldIsOutOfView) {
    BoardScene s;
    platform::Camera& cam = s.Camera();
    const float w = float(cam.PixelWidth()), h = float(cam.PixelHeight());
    // At the launch point the cube's reach of x = -4 and 4 lies inside the screen, the walls
    // just at its edges.
    for (float x : {-4.8f, 4.8f}) {
        const Vec3 p = cam.WorldToScreenPoint({x, 0.8f, field::LAUNCH_POINT.z});
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, w);
    }
    for (float x : {-field::WALL_INNER_X - 0.5f, field::WALL_INNER_X + 0.5f}) {
        // Points half a unit beyond the inner wall faces must fall in the outer 5% of the screen's
        // width or outside it.
        const Vec3 p = cam.WorldToScreenPoint({x, 0, field::LAUNCH_POINT.z - 1});
        EXPECT_TRUE(p.x < 0.05f * w || p.x > 0.95f * w) << x;
    }
    // The launch cube sits low and centred, the far end in the upper part of the screen.
    const Vec3 launch = cam.WorldToScreenPoint(field::LAUNCH_POINT);
    EXPECT_NEAR(launch.x, w / 2, 1);
    EXPECT_GT(launch.y, 0.65f * h);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, field::FLOOR_FAR_Z}).y, 0.34f * h);
    // Slid to z = -37, even its far wall and the cubes at the far end fall below the view.
    const float slid = field::FLOOR_FAR_Z - 37;
    // Screen y grows downwards, so a y beyond the height is below the bottom edge. The second
    // point is the top of a cube one unit nearer than the slid far end.
    for (Vec3 p : {Vec3{0, field::WALL_VISIBLE_HEIGHT, slid}, Vec3{4, field::CUBE_SIZE, slid - 1}})
        EXPECT_GT(cam.WorldToScreenPoint(p).y, h) << p.x;
}

}  // namespace
}  // namespace board_test
