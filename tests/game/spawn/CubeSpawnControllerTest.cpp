// The spawn controller: the launch cube after a throw, its value, heavy cubes and values reached.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "game/board/Pool_Manager.h"
#include "game/services/PublisherReport.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "tests/game/play/GameplayWorld.h"

namespace {

using game::Cube;
using game::CubeSpawnController;
using testing_support::GameplayWorld;
using testing_support::TestWorld;

/// A scene that holds nothing but the controller: enough for the value rules.
CubeSpawnController& BareController(TestWorld& world) {
    // Several tests call this once per case on one TestWorld. They count on the load giving a
    // controller that has no values left from the case before.
    world.Load("Bare", [](platform::Scene& s) {
        s.CreateObject("CubeSpawnController").AddBehaviour<CubeSpawnController>();
    });
    // Read after the load, because the controller behind `instance` is made in the callback above.
    return *CubeSpawnController::instance;
}

// Both ends are included: Powers(1, 3) gives 2, 4, 8. With a 32-bit int toExp must stay at 30 or
// below, and a fromExp above toExp gives an empty vector.
std::vector<int> Powers(int fromExp, int toExp) {
    std::vector<int> out;
    for (int e = fromExp; e <= toExp; ++e) out.push_back(1 << e);
    return out;
}

// `reached` is fed to AddValue in order. `expected` is the exact set of values the draw may give,
// and its size also sets how many draws are made.
struct ValueCase {
    const char* name;
    std::vector<int> reached;
    std::vector<int> expected;
};

TEST(SpawnValue, IsDrawnUniformlyOverExponentsOfTheHighestValueReached) {
    // The largest value drawn is the biggest power of two within a quarter of the top: 64 / 4 = 16
    // gives 2 to 16, and 100 / 4 = 25 also stops at 16. The row {2, 16} would allow 4 by that
    // rule, but fewer than three values reached keeps the draw at 2.
    const ValueCase cases[] = {
        {"only the first value", {2}, {2}},
        {"up to 8 stays at 2", {2, 4, 8}, {2}},
        {"fewer than three values", {2, 16}, {2}},
        {"top 16", {2, 4, 16}, {2, 4}},
        {"top 64", {2, 4, 8, 16, 32, 64}, {2, 4, 8, 16}},
        {"top 2048", {2, 4, 2048}, Powers(1, 9)},
        {"highest cube", {2, 4, 1073741824}, Powers(1, 28)},
        // A restored board can record numbers that are not powers of two; the draw must still
        // end, with the largest power that fits a quarter of the top.
        {"top 12", {2, 4, 12}, {2}},
        {"top 7", {2, 4, 7}, {2}},
        {"top 100", {2, 4, 100}, {2, 4, 8, 16}},
    };
    TestWorld world;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        CubeSpawnController& spawn = BareController(world);
        for (int v : c.reached) spawn.AddValue(v);
        // Scales with the number of expected values, so the mean stays at 300 per value: 28 values
        // take 8400 draws.
        const int draws = 300 * static_cast<int>(c.expected.size());
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[spawn.GetRandomValueBasedOnPlayField()];
        std::set<int> values;
        // With a mean of 300 the standard deviation is at most about 17, so the limit of 200 lies
        // more than five deviations down and a fair draw practically cannot fall below it.
        for (const auto& [v, n] : seen) {
            values.insert(v);
            // Uniform over exponents: each about 300 times; far below means a skewed draw.
            EXPECT_GT(n, 200) << "value " << v;
        }
        // The loop above sees just the values that were drawn. Comparing the sets also catches an
        // expected value that did not come up, and a value outside the expected ones.
        EXPECT_EQ(values, std::set<int>(c.expected.begin(), c.expected.end()));
    }
}

TEST(HeavyThreshold, FollowsTheHighestValueReached) {
    // The steps do not keep rising: 2048, 4096 and 8192 give 60, 70 and 80, but 16384 is back at
    // 50.
    const struct {
        int top;
        float threshold;
    } cases[] = {{2, 50}, {512, 50}, {1024, 50}, {2048, 60}, {4096, 70}, {8192, 80}, {16384, 50}};
    TestWorld world;
    for (const auto& c : cases) {
        CubeSpawnController& spawn = BareController(world);
        // For top 2 this adds the same value twice, which leaves one entry in the list.
        for (int v : {2, c.top}) spawn.AddValue(v);
        EXPECT_EQ(spawn.GetPorcentHeavyBasedOnPlayField(), c.threshold) << "top " << c.top;
    }
}

TEST(AddValue, KeepsDistinctValuesInOrder) {
    TestWorld world;
    CubeSpawnController& spawn = BareController(world);
    // Out of order and with 8 and 2 repeated, so six calls must leave four sorted entries.
    for (int v : {8, 2, 16, 8, 4, 2}) spawn.AddValue(v);
    EXPECT_EQ(spawn.PlayfieldValues(), (std::vector<int>{2, 4, 8, 16}));
}

TEST(SpawnCube, HeavyCubeComesWithTheThresholdsChanceAndIsNeverRock) {
    GameplayWorld g;
    CubeSpawnController& spawn = g.Spawn();
    game::Pool_Manager& pool = *game::Pool_Manager::instance;
    for (int v : Powers(1, 13)) spawn.AddValue(v);  // top 8192: 80 in 1000
    // The top is 8192 and 8192 / 4 = 2048 = 2^11, so numbered launch cubes may carry 2 up to 2048.
    const std::vector<int> upTo2048 = Powers(1, 11);
    const std::set<int> launchValues(upTo2048.begin(), upTo2048.end());
    const int spawns = 5000;
    int heavy = 0;
    std::map<Cube::HEAVY_TYPE, int> kinds;
    for (int i = 0; i < spawns; ++i) {
        spawn.SpawnCube();
        // TempCube refers to the cube SpawnCube has just made, so the reference is fetched again
        // in each round.
        platform::SceneObject& o = *spawn.TempCube().Get();
        Cube& c = *o.GetBehaviour<Cube>();
        // A new cube is appended to the board list, heavy ones included, so it must be the last
        // entry.
        ASSERT_EQ(spawn.BoardCubes().back().Get(), &o);
        if (c.type == Cube::Type::HEAVY) {
            ++heavy;
            ++kinds[c.heavyType];
            // A heavy cube carries no number and reports 0, which is why it is kept out of the
            // launch value check below.
            EXPECT_EQ(c.GetValue(), 0);
        } else {
            EXPECT_EQ(c.type, Cube::Type::PLAYER);
            EXPECT_EQ(c.heavyType, Cube::HEAVY_TYPE::NONE);
            EXPECT_TRUE(launchValues.count(c.GetValue())) << c.GetValue();
        }
        // Taken off the list and put away in the same round, so 5000 spawns do not pile up on the
        // launch point and the next spawn starts from the same board.
        spawn.RemoveFromSpawns(o);
        pool.DesactiveCube(o);
        if (i % 100 == 99) g.world.Frames(1);  // let the destroyed heavy cubes go
    }
    // 8 % of 5000 is 400; three standard deviations are about 58.
    EXPECT_NEAR(heavy, 400, 60);
    // Indexing a map adds a missing key with 0, so this also works when no rock was counted.
    EXPECT_EQ(kinds[Cube::HEAVY_TYPE::ROCK], 0);
    // About 400 heavy cubes split evenly give 200 of a kind with a standard deviation of about 10,
    // so 50 is a wide margin.
    EXPECT_NEAR(kinds[Cube::HEAVY_TYPE::IRON], heavy / 2, 50);
    EXPECT_NEAR(kinds[Cube::HEAVY_TYPE::WOOD], heavy / 2, 50);
}

TEST(SpawnCube, NextCubeWaitsOnTheLaunchPointHalfASecondAfterAThrow) {
    GameplayWorld g;
    CubeSpawnController& spawn = g.Spawn();
    Cube* first = g.LaunchCube();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, Cube::Type::PLAYER);
    EXPECT_EQ(first->GetValue(), 2);
    // Taken from the spawn point and not from the first cube, which is about to fly off.
    const platform::Vec3 launch = spawn.cubeSpawnPoint->GetTransform().Position();

    // Touches are given in screen coordinates, so the cube's world position is projected first.
    const platform::Vec3 screen =
        platform::Camera::Main()->WorldToScreenPoint(first->GetTransform().Position());
    // Began and Ended at the same point make a tap without a drag, which is enough to throw the
    // cube.
    g.world.Touch(platform::TouchPhase::Began, {screen.x, screen.y});
    g.world.Touch(platform::TouchPhase::Ended, {screen.x, screen.y});
    ASSERT_TRUE(first->IsShooted());
    // Start of the measured wait. The two loops below stop at about 0.45 s and 0.55 s, one on
    // either side of the half second.
    const double released = platform::Time::Now();

    while (platform::Time::Now() - released < 0.45) g.world.Frames(1);
    // Until the next spawn the thrown cube is still the one LaunchCube returns, and the board list
    // has not grown.
    EXPECT_EQ(g.LaunchCube(), first);
    EXPECT_EQ(spawn.BoardCubes().size(), 1u);

    while (platform::Time::Now() - released < 0.55) g.world.Frames(1);
    Cube* next = g.LaunchCube();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_FALSE(next->IsShooted());
    const platform::Vec3 at = next->GetTransform().Position();
    EXPECT_NEAR(at.x, launch.x, 0.05f);
    EXPECT_NEAR(at.z, launch.z, 0.05f);
    EXPECT_GT(first->GetTransform().Position().z, launch.z + 5);  // the thrown cube is away
    // Asserted before indexing. The thrown cube keeps entry 0 and the new one follows as entry 1.
    ASSERT_EQ(spawn.BoardCubes().size(), 2u);
    EXPECT_EQ(spawn.BoardCubes()[1].Get(), &next->Object());
}

TEST(SpawnCube, AWaitingCubeMergedAwayByAPileOnTheLaunchPointIsReplaced) {
    GameplayWorld g;
    CubeSpawnController& spawn = g.Spawn();
    Cube* waiting = g.LaunchCube();
    ASSERT_NE(waiting, nullptr);
    const platform::Vec3 launch = spawn.cubeSpawnPoint->GetTransform().Position();
    platform::SceneObject& pushed = game::Pool_Manager::instance->GetCube(
        launch + platform::Vec3{0, 0, 1.6f}, platform::Quat::Identity(), false, Cube::Type::NORMAL);
    Cube& equal = *pushed.GetBehaviour<Cube>();
    // The same value as the waiting cube, so the contact below counts as a merge.
    equal.SetValue(waiting->GetValue());
    spawn.JoinBoard(pushed);

    // The waiting cube's handler acts first, so it is the one that leaves the board.
    waiting->OnCollisionEnter({platform::ObjectRef<platform::SceneObject>(pushed), 3, {}});
    // The handler was called directly, so the merge shows at once, without a physics step.
    EXPECT_FALSE(waiting->Object().ActiveInHierarchy());
    // Slightly more than the half second a new cube takes after a throw.
    g.world.Seconds(0.6);
    Cube* next = g.LaunchCube();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Object().ActiveInHierarchy()) << "a cube waits to be thrown again";
    EXPECT_FALSE(next->IsShooted());
    EXPECT_NEAR(next->GetTransform().Position().z, launch.z, 0.05f);
    // A replacement that kept setting off further spawns would have put another cube on the launch
    // point by now.
    g.world.Seconds(1);
    EXPECT_EQ(g.LaunchCube(), next) << "one replacement, not a stream of them";
}

TEST(AddValue, TheHighestCubeEndsTheGameAsAchievedOnce) {
    GameplayWorld g;
    // 1073741824 is 2^30, the largest power of two a signed 32-bit int can hold. No frame is run
    // before the checks, so AddValue itself must end the game.
    g.Spawn().AddValue(1073741824);
    EXPECT_TRUE(g.Gameplay().isGameOver);
    EXPECT_TRUE(g.Shown("GameOverPanel"));
    EXPECT_TRUE(g.Shown("SuccessObject"));
    EXPECT_FALSE(g.Shown("FailedObject"));
    // A second such cube after the end reports nothing more.
    g.Spawn().AddValue(1073741824);
    // Asserted before reading entry 0, and it covers both AddValue calls.
    ASSERT_EQ(game::PublisherReport::Reports().size(), 1u);
    // The report says levelComplete false even though the success object is shown, so the two must
    // not be taken for the same flag.
    EXPECT_FALSE(game::PublisherReport::Reports()[0].levelComplete);
}

}  // namespace
