// Starting patterns: the packaged ones build cleanly, the first start builds one, the next
// start resumes the saved board instead.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/JsonHelper.h"
#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"
#include "game/spawn/PatternManager.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/JsonValue.h"
#include "scenes/StartingPatterns.h"
#include "tests/game/play/GameplayWorld.h"

namespace {

using game::Cube;
using game::PatternManager;
using testing_support::GameplayWorld;

// Valid for the current scene. Call it again after a new world or a scene load, as the resume test
// does, and do not keep the reference.
PatternManager& Patterns() {
    return *PatternManager::instance;
}

/// Gives every board cube but the waiting one back to the pool, so a pattern builds on an empty
/// board.
void LeaveOnlyTheLaunchCube(GameplayWorld& g) {
    const auto board = g.Spawn().BoardCubes();  // a copy: leaving changes the list
    for (const auto& ref : board) {
        // The waiting cube belongs to the launch point and must stay, or there would be nothing
        // left to throw.
        if (ref == g.Spawn().TempCube()) continue;
        // Going back to the pool and leaving the list are two steps, and both are needed: the
        // first puts the object away, the second stops the controller from counting it.
        game::Pool_Manager::instance->DesactiveCube(*ref);
        g.Spawn().LeaveBoard(*ref);
    }
}

// Builds a world just to count and drops it on return, so the test below can make a new world for
// each pattern.
std::size_t PatternCount() {
    GameplayWorld g({}, true);
    return Patterns().patterns.size();
}

TEST(StartingPatterns, EachBuildsOnItsPlacesWithoutMergingOrEndingTheGame) {
    const std::size_t count = PatternCount();
    // Without this an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_GE(count, 6u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        GameplayWorld g({}, true);
        PatternManager& manager = Patterns();
        // The first start already drew one; build pattern i on an empty board instead.
        LeaveOnlyTheLaunchCube(g);
        // With `hardcode` set, InitPattern takes the pattern at `iterator` instead of drawing one,
        // so both are set before the call.
        manager.hardcode = true;
        manager.iterator = static_cast<int>(i);
        manager.InitPattern();
        const game::Patterns& pattern = *manager.patterns[i];
        EXPECT_TRUE(pattern.Object().ActiveSelf());
        for (std::size_t k = 0; k < manager.patterns.size(); ++k)
            if (k != i) {
                EXPECT_FALSE(manager.patterns[k]->Object().ActiveSelf());
            }
        EXPECT_GE(pattern.points.size(), 6u) << "a pattern worth starting from";

        // Equal cubes kept apart, even corner to corner, so none can touch another of its value.
        for (std::size_t a = 0; a < pattern.points.size(); ++a)
            for (std::size_t b = a + 1; b < pattern.points.size(); ++b)
                if (pattern.points[a].value == pattern.points[b].value) {
                    EXPECT_GT(
                        platform::Distance(pattern.points[a].spawnPoint->GetTransform().Position(),
                                           pattern.points[b].spawnPoint->GetTransform().Position()),
                        2.6f)
                        << "points " << a << " and " << b;
                }

        // One step of `time` per cube plus 3 s to settle: six cubes at 0.2 s would wait 4.2 s.
        g.world.Seconds(pattern.time * static_cast<double>(pattern.points.size()) + 3.0);
        EXPECT_FALSE(g.Gameplay().isGameOver);
        EXPECT_EQ(g.Score().score, 0) << "nothing merged";
        // The 2 comes from the launch cube. If a pattern's 64 counted as reached, the spawn rules
        // would start handing out larger launch cubes straight away.
        EXPECT_EQ(g.Spawn().PlayfieldValues(), std::vector<int>{2})
            << "pattern cubes do not count as reached";
        // One more than the points, for the launch cube. Asserted because the loop below indexes
        // the list by point.
        ASSERT_EQ(g.Spawn().BoardCubes().size(), pattern.points.size() + 1);
        // Each cube rests on its place with its number, in build order after the launch cube.
        for (std::size_t k = 0; k < pattern.points.size(); ++k) {
            // Entry 0 is the launch cube, so point k is entry k + 1.
            const platform::SceneObject& cube = *g.Spawn().BoardCubes()[k + 1];
            const platform::Vec3 want = pattern.points[k].spawnPoint->GetTransform().Position();
            EXPECT_LT(platform::Distance(cube.GetTransform().Position(), want), 0.1f)
                << "point " << k;
            EXPECT_EQ(cube.GetBehaviour<Cube>()->GetValue(), pattern.points[k].value);
            EXPECT_FALSE(cube.GetBehaviour<Cube>()->aimLine->ActiveSelf());
        }
        EXPECT_EQ(g.LaunchCube()->GetValue(), 2) << "the launch cube is still a 2";
    }
}

TEST(StartingPatterns, ABuildTakesOneStepOfItsTimePerCube) {
    GameplayWorld g({}, true);
    PatternManager& manager = Patterns();
    game::Patterns& pattern = *manager.patterns[0];
    pattern.time = 0.5f;
    // The test sets its own time and length so the moments below do not depend on the packaged
    // numbers. Cutting to six is fine while the pattern has at least six points; growing it would
    // add points without a spawn point.
    pattern.points.resize(6);
    LeaveOnlyTheLaunchCube(g);
    manager.hardcode = true;
    manager.iterator = 0;
    manager.InitPattern();
    // The launch cube and the first pattern cube, before any time has passed.
    EXPECT_EQ(g.Spawn().BoardCubes().size(), 2u) << "the first cube at once";
    // Cubes come at 0, 0.5, 1, 1.5, 2 and 2.5 s. At 2.4 s five are out, six with the launch cube;
    // 0.2 s later the last one has come.
    g.world.Seconds(2.4);
    EXPECT_EQ(g.Spawn().BoardCubes().size(), 6u);
    g.world.Seconds(0.2);
    EXPECT_EQ(g.Spawn().BoardCubes().size(), 7u);
    g.world.Seconds(2);
    EXPECT_EQ(g.Spawn().BoardCubes().size(), 7u) << "done after six";
}

TEST(StartingPatterns, AnotherChoiceStopsABuildUnderWay) {
    GameplayWorld g({}, true);
    PatternManager& manager = Patterns();
    manager.hardcode = true;
    manager.iterator = 0;
    manager.InitPattern();
    // Far enough in for the build to be under way when the other pattern is chosen.
    g.world.Seconds(0.3);
    manager.iterator = 1;
    // Taken before the second InitPattern, which places its first cube at once. Cubes already
    // built stay on the board and are part of this count.
    const std::size_t before = g.Spawn().BoardCubes().size();
    manager.InitPattern();
    g.world.Seconds(10);
    EXPECT_FALSE(manager.patterns[0]->Object().ActiveSelf());
    // If the first build had gone on, its remaining cubes would push the count above this sum.
    EXPECT_EQ(g.Spawn().BoardCubes().size(), before + manager.patterns[1]->points.size());
}

TEST(StartingPatterns, FirstStartBuildsOneAndTheNextStartResumesTheSavedBoard) {
    GameplayWorld g({}, true);
    // Already 0 once the first start has run, which is what sends the next load to the saved
    // board.
    EXPECT_EQ(g.Prefs().Get(game::GamePrefs::FIRST_TIME), 0);
    int active = 0;
    for (const auto& p : Patterns().patterns) active += p->Object().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // Time for the pattern to be built and settle, so the saved positions are places of rest.
    g.world.Seconds(4);
    // A save as a spawn makes it, once the waiting cube has been thrown away.
    std::vector<platform::ObjectRef<platform::SceneObject>> board;
    // The waiting cube is left out, since a spawn saves the board after that cube has been thrown.
    for (const auto& ref : g.Spawn().BoardCubes())
        if (ref != g.Spawn().TempCube()) board.push_back(ref);
    game::StorageManager::instance->SaveCubes(board);
    // The file is read directly below, so the write has to be finished first.
    game::StorageManager::instance->FinishWrites();
    std::ifstream in(g.world.DataDir() + "/CubeStorage.json");
    std::stringstream text;
    text << in.rdbuf();
    const game::JsonHelper::Read saved = game::JsonHelper::FromJson(text.str());
    ASSERT_TRUE(saved.ok);
    ASSERT_GE(saved.wrapper.Items.size(), 6u);

    // Leaving and coming back (not a restart): the board comes back, no pattern is built.
    g.world.Engine().LoadSceneNow("Main");
    g.world.Frames(1);
    // Patterns() is asked again because the load has made a new manager.
    for (const auto& p : Patterns().patterns) EXPECT_FALSE(p->Object().ActiveSelf());
    // Counts matching pairs of cube and record. Resting cubes cannot lie within 0.01 of each
    // other, so a record matches at most one cube, and the total equals the number of records when
    // each has come back.
    std::size_t back = 0;
    for (const auto& ref : g.Spawn().BoardCubes())
        for (const game::CubeStorage& r : saved.wrapper.Items)
            // A frame of physics has let them settle by a hair.
            if (platform::Distance(ref->GetTransform().Position(), r.position) < 0.01f &&
                ref->GetBehaviour<Cube>()->GetValue() == r.value)
                ++back;
    EXPECT_EQ(back, saved.wrapper.Items.size());
}

TEST(StartingPatterns, ADamagedDescriptionCostsOnlyWhatIsDamaged) {
    testing_support::TestWorld world;
    world.Load("Patterns", [](platform::Scene& scene) {
        auto& manager = scene.CreateObject("PatternManager").AddBehaviour<PatternManager>();
        // In the first pattern x = 9 and z = -9 are off the field and the value 1 is below 2,
        // which leaves one point of four. The second pattern has no time and is dropped whole.
        scenes::BuildStartingPatterns(scene, manager, R"({"patterns":[
            {"name":"ok","time":0.2,"points":[{"value":2,"x":0,"z":1},{"value":4,"x":9,"z":1},
                                             {"value":1,"x":0,"z":3},{"value":8,"x":0,"z":-9}]},
            {"name":"no time","points":[{"value":2,"x":0,"z":1}]},
            {"name":"odd ease","time":0.2,"ease":"wobbly","points":[{"value":2,"x":0,"z":1}]}
        ]})",
                                      "test patterns");
        // The pattern with the unknown ease is still counted: it loses the ease and keeps its
        // points.
        EXPECT_EQ(manager.patterns.size(), 2u);
        EXPECT_EQ(manager.patterns[0]->points.size(), 1u) << "off the field or below 2: left out";
    });
    // Messages number the patterns by their place in the description, from 0. The one called
    // pattern 2 below therefore sits at index 1 of the list, after the dropped one.
    EXPECT_TRUE(platform::Log::Contains(
        "test patterns: pattern 1 needs a \"time\" from 0 to 5 s and some \"points\"; left out"));
    EXPECT_TRUE(
        platform::Log::Contains("test patterns: pattern 2: unknown ease \"wobbly\"; left out"));

    // No patterns at all: the board starts empty, with a line saying so.
    platform::Log::Clear();
    // The log was cleared just before, so the line looked for below must come from this scene.
    world.Load("None", [](platform::Scene& scene) {
        scene.CreateObject("PatternManager").AddBehaviour<PatternManager>();
    });
    // The manager looks at its empty list once the scene runs, so a frame is needed before the
    // line can appear.
    world.Frames(1);
    EXPECT_TRUE(
        platform::Log::Contains("No starting patterns in the scene; the board starts empty"));
}

}  // namespace
