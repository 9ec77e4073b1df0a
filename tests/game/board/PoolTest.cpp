// The cube pool: making, reusing, rotating through and taking back cubes.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "scenes/CubeTemplate.h"
#include "tests/game/board/BoardScene.h"

namespace board_test {
namespace {

using platform::Quat;
using platform::SceneObject;

// Checks game::Pool_Manager on its own through GetCube and DesactiveCube, looking at which object
// comes back and in what state. Tests about reuse first fill the pool to LIMIT, so that a later
// request has to search for a freed cube instead of making one. The fixture loads a fresh world
// for each test, and the pool is reached through its static instance. Where a test must tell a
// deactivated cube from a destroyed one, it runs a frame first, so that a pending destruction
// would show.
constexpr int LIMIT = game::GameConstants::CUBES_LIMIT_SPAWN;

/// A scene holding only the pool and its cube template, so nothing else takes cubes from it.
struct Pool : ::testing::Test {
    struct Bare {
        Bare() {
            world.Load("Pool", [](platform::Scene& scene) {
                auto& p = scene.CreateObject("Pool_Manager").AddBehaviour<game::Pool_Manager>();
                // The template has to be in place before the first GetCube, so it is set while the
                // scene is being built.
                p.cubePrefab = scenes::MakeCubeTemplate();
            });
        }
        testing_support::TestWorld world;
    } s;
    // Members are initialised in declaration order, so this must stay below s: the instance can be
    // dereferenced only once the world has loaded the manager.
    game::Pool_Manager& pool = *game::Pool_Manager::instance;

    SceneObject& Get(Vec3 at = {0, 1, 0}, Quat r = Quat::Identity(), bool aim = false) {
        return pool.GetCube(at, r, aim, Cube::Type::NORMAL);
    }
    // Nothing is given back between the calls, so every one makes a new cube and all[i] is pool
    // index i. Each cube gets its own z, from 0 to 39, which lets a later check notice a cube that
    // was moved.
    std::vector<SceneObject*> Fill() {
        std::vector<SceneObject*> all;
        for (int i = 0; i < LIMIT; ++i) all.push_back(&Get({0, 1, float(i)}));
        return all;
    }
};

TEST_F(Pool, MakesFortyNamedCubesThenReusesTheFirstFreeFromIndexOneUpwards) {
    std::vector<SceneObject*> all = Fill();
    for (int i = 0; i < LIMIT; ++i) EXPECT_EQ(all[i]->Name(), "RoundedCube_" + std::to_string(i));
    EXPECT_EQ(pool.Cubes().size(), std::size_t(LIMIT));

    // After a fill the search starts at index 1. It passes 1 to 4, which are in use, and gives 5,
    // then 39, and reaches 0 only after wrapping round.
    for (int i : {0, 5, 39}) pool.DesactiveCube(*all[i]);
    EXPECT_EQ(&Get(), all[5]);
    EXPECT_EQ(&Get(), all[39]);
    EXPECT_EQ(&Get(), all[0]) << "the search wraps from the last cube to the first";
    EXPECT_EQ(pool.Cubes().size(), std::size_t(LIMIT));
}

TEST_F(Pool, ReuseStartsAfterTheCubeHandedOutLast) {
    std::vector<SceneObject*> all = Fill();
    pool.DesactiveCube(*all[10]);
    EXPECT_EQ(&Get(), all[10]);
    pool.DesactiveCube(*all[3]);
    // Cube 10 was handed out last, so the search goes on from 11 and meets 20 before it wraps
    // round to 3, although 3 was freed first.
    pool.DesactiveCube(*all[20]);
    EXPECT_EQ(&Get(), all[20]) << "recently freed cubes before the last one come back later";
}

TEST_F(Pool, AReusedCubeIsResetButKeepsItsValue) {
    std::vector<SceneObject*> all = Fill();
    Cube& c = *all[7]->GetBehaviour<Cube>();
    // These four calls and assignments leave traces of a used cube. The value must survive the
    // round trip, the type is back to NORMAL as soon as the cube is returned, and the rest is
    // checked once it is handed out again.
    c.SetValue(64);
    c.type = Cube::Type::PLAYER;
    c.crossCount = 1;
    c.OnTouchUp({});  // thrown: marked and moving
    pool.DesactiveCube(*all[7]);
    EXPECT_FALSE(all[7]->ActiveSelf());
    EXPECT_EQ(c.type, Cube::Type::NORMAL);

    const Quat turned = Quat::AngleAxis(30, Vec3::Up());
    EXPECT_EQ(&Get({2, 1, 3}, turned), all[7]);
    EXPECT_TRUE(all[7]->ActiveSelf());
    EXPECT_EQ(c.GetValue(), 64);
    EXPECT_FALSE(c.IsShooted());
    EXPECT_EQ(c.crossCount, 0);
    EXPECT_EQ(all[7]->GetTransform().Position(), Vec3(2, 1, 3));
    EXPECT_TRUE(BoardScene::SameRotation(all[7]->GetTransform().Rotation(), turned));
    EXPECT_EQ(BoardScene::Velocity(c), Vec3::Zero());
    EXPECT_FALSE(c.aimLine->ActiveSelf());
}

TEST_F(Pool, AReusedLaunchCubeShowsItsAimLineAndIgnoresTheRotation) {
    std::vector<SceneObject*> all = Fill();
    pool.DesactiveCube(*all[1]);
    // The 45 degree turn is passed on purpose: with aim set, the cube must come out unrotated.
    SceneObject& c = Get({0, 1, -11}, Quat::AngleAxis(45, Vec3::Up()), true);
    EXPECT_EQ(&c, all[1]);
    EXPECT_EQ(c.GetTransform().Rotation(), Quat::Identity());
    EXPECT_TRUE(c.GetBehaviour<Cube>()->aimLine->ActiveSelf());
}

TEST_F(Pool, HeavyAndSpecialCubesAreMadeFreshAndDestroyedOnReturn) {
    for (Cube::Type type : {Cube::Type::HEAVY, Cube::Type::BOMB, Cube::Type::TORNADO}) {
        // The ObjectRef turns false once its object is destroyed, so the last check needs no
        // access to a dead cube.
        platform::ObjectRef<SceneObject> c(pool.GetCube({0, 1, 0}, Quat::Identity(), true, type));
        EXPECT_TRUE(pool.Cubes().empty());
        // Searching backwards from position 0 can match only at the start, so npos means the name
        // lacks the prefix of pooled cubes.
        EXPECT_EQ(c->Name().rfind("RoundedCube_", 0), std::string::npos);
        pool.DesactiveCube(*c);
        s.world.Frames(1);
        EXPECT_FALSE(c) << "not destroyed";
    }
}

TEST_F(Pool, GivingACubeBackTwiceChangesNothing) {
    SceneObject& c = Get();
    pool.DesactiveCube(c);
    // A second return must not treat the inactive cube as a foreign one and destroy it, nor list
    // it twice. The frame that follows would carry out such a destruction.
    pool.DesactiveCube(c);
    s.world.Frames(1);
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_EQ(pool.Cubes().size(), 1u);
    EXPECT_EQ(pool.Cubes()[0].Get(), &c);
}

TEST_F(Pool, WhenEveryCubeIsInUseThePoolLogsAndGrowsInsteadOfTakingABoardCube) {
    std::vector<SceneObject*> all = Fill();
    std::vector<Vec3> placed;
    for (SceneObject* c : all) placed.push_back(c->GetTransform().Position());
    // Emptying the log makes the count of one, and the last line's level, belong to the next
    // request alone.
    platform::Log::Clear();

    SceneObject& extra = Get({1, 1, -11});

    EXPECT_EQ(platform::Log::Count("All Cubes are on uses"), 1);
    EXPECT_EQ(platform::Log::Lines().back().level, platform::LogLevel::Error);
    for (SceneObject* c : all) EXPECT_NE(&extra, c);
    for (int i = 0; i < LIMIT; ++i) EXPECT_EQ(all[i]->GetTransform().Position(), placed[i]);
    // Names follow the pool index: the first forty cubes are 0 to 39, so the extra one is 40.
    EXPECT_EQ(extra.Name(), "RoundedCube_40");
    EXPECT_EQ(extra.GetTransform().Position(), Vec3(1, 1, -11));

    // The extra cube is pooled like the others.
    pool.DesactiveCube(extra);
    s.world.Frames(1);
    EXPECT_FALSE(extra.ActiveSelf());
    // The other forty are still in use, so the extra cube is the only one the search can find.
    EXPECT_EQ(&Get(), &extra);
}

TEST_F(Pool, ACubeGivenBackFromUnderAFieldSurvivesTheField) {
    SceneObject& field = s.world.Scene().CreateObject("OldField");
    s.world.Scene().Wake(field);
    SceneObject& c = Get();
    c.SetParent(&field);
    // Giving the cube back has to detach it from its parent, because destroying the field would
    // take its children with it.
    pool.DesactiveCube(c);
    EXPECT_EQ(c.Parent(), nullptr);
    s.world.Scene().Destroy(field);
    s.world.Frames(1);

    ASSERT_TRUE(pool.Cubes()[0]) << "the pool lost its cube with the field";
    EXPECT_EQ(pool.Cubes()[0].Get(), &c);
    EXPECT_FALSE(c.ActiveSelf());
}

TEST_F(Pool, ASlotWhoseCubeWasDestroyedGetsANewCube) {
    std::vector<SceneObject*> all = Fill();
    s.world.Scene().Destroy(*all[1]);
    // After this frame slot 1 no longer refers to a live cube. The search starts there, so the
    // next request fills that slot with a new cube instead of growing the pool.
    s.world.Frames(1);
    SceneObject& c = Get({0, 1, 5});
    EXPECT_TRUE(c.ActiveInHierarchy());
    EXPECT_EQ(pool.Cubes()[1].Get(), &c);
    pool.DesactiveCube(c);
    EXPECT_FALSE(c.ActiveSelf()) << "the new cube is recognised as pooled";
}

}  // namespace
}  // namespace board_test
