// A cube's own operations: the merge lift, heavy kinds, its look, tornado flight, value limits.
#include <gtest/gtest.h>

#include <limits>

#include "game/board/CubeValue.h"
#include "game/presentation/ColorFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/game/board/BoardScene.h"

namespace board_test {
namespace {

using HT = Cube::HEAVY_TYPE;

// The highest power of two an int32 holds is 1073741824. 536870912 still doubles to it, but
// doubling it again would not fit, so it stays, and the larger MAX comes down to it. Negative
// values double too, except MIN, which has no double in range and is returned unchanged.
TEST(CubeValue, DoublingNeverOverflows) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2, 4},
        {536870912, 1073741824},
        {1073741824, 1073741824},
        {MAX, 1073741824},
        {-3, -6},
        {MIN, MIN},
        {0, 0},
    };
    for (auto [in, out] : cases) EXPECT_EQ(game::DoubleCubeValue(in), out) << in;
}

// FlyUp doubles the value, scores it and sets the jump at once; the forward push follows on a
// delay that ends between 0.2 and 0.3 seconds.
TEST(CubeLift, MergedSixtyFourShowsOneTwentyEightJumpsThenDriftsForward) {
    BoardScene s;
    Cube& c = s.Place(64, {0, 0, 6});
    c.FlyUp();

    EXPECT_EQ(c.GetValue(), 128);
    EXPECT_EQ(BoardScene::Faces(c), "128");
    // Exact, because no frame has run yet to apply gravity or drag.
    EXPECT_EQ(BoardScene::Velocity(c), Vec3(0, 13, 0));
    EXPECT_EQ(s.Score().score, 128);
    // The newly reached value is added at the end of the list.
    EXPECT_EQ(s.Spawner().PlayfieldValues().back(), 128);

    s.world.Seconds(0.2);
    EXPECT_GT(BoardScene::Velocity(c).y, 0) << "pushed too early";
    s.world.Seconds(0.1);
    const Vec3 v = BoardScene::Velocity(c);
    EXPECT_NEAR(v.x, 0, 1e-3);
    // Pushed at 5 a few steps ago; drag has taken a little off since.
    EXPECT_GT(v.z, 4.5f);
    EXPECT_LE(v.z, 5.0f);
    // The push also ends the climb, so almost no upward speed may be left.
    EXPECT_LE(v.y, 0.01f);
}

// A pooled cube is used again, so a push left over from its last use would shove whatever it has
// become.
TEST(CubeLift, PushPendingWhenTheCubeLeavesTheBoardIsDropped) {
    BoardScene s;
    Cube& c = s.Place(4, {0, 0, 6});
    c.FlyUp();
    s.world.Frames(2);
    s.Pool().DesactiveCube(c.Object());
    // Enabled directly, without a new GetCube, so that only the earlier switching off can have
    // dropped the push.
    c.Object().SetActive(true);
    c.Object().GetBehaviour<platform::RigidBody>()->SetVelocity(Vec3::Zero());
    // Longer than the push delay, so a push that survived would show.
    s.world.Seconds(0.5);
    EXPECT_NEAR(BoardScene::Velocity(c).z, 0, 0.05);
}

TEST(CubeLift, DoesNothingOnceTheGameIsOver) {
    BoardScene s;
    Cube& c = s.Place(64, {0, 0, 6});
    s.Gameplay().SetGameOver(false);
    c.FlyUp();
    EXPECT_EQ(c.GetValue(), 64);
    EXPECT_EQ(BoardScene::Velocity(c).y, 0);
    EXPECT_EQ(s.Score().score, 0);
}

// The top value cannot double, so here FlyUp ends the game instead of raising the cube's value.
TEST(CubeLift, TopValueStaysTopAndEndsTheGame) {
    BoardScene s;
    Cube& c = s.Place(game::CUBE_VALUE_MAX, {0, 0, 6});
    c.FlyUp();
    EXPECT_EQ(c.GetValue(), game::CUBE_VALUE_MAX);
    EXPECT_TRUE(s.Gameplay().isGameOver);
}

// The argument changes only the jump, 7.5 in place of 13; the value still doubles from 8 to 16.
TEST(CubeLift, ExplicitForceReplacesTheMergeLift) {
    BoardScene s;
    Cube& c = s.Place(8, {0, 0, 6});
    c.FlyUp(7.5f);
    EXPECT_EQ(c.GetValue(), 16);
    EXPECT_EQ(BoardScene::Velocity(c), Vec3(0, 7.5f, 0));
}

TEST(HeavyKind, SetSpecialGivesMaterialHitsAndFacesButKeepsTheValue) {
    struct Row {
        HT kind;
        platform::Material::Surface surface;
        int hits;
    };
    const Row rows[] = {{HT::WOOD, platform::Material::Surface::Wood, 5},
                        {HT::IRON, platform::Material::Surface::Iron, 10},
                        {HT::ROCK, platform::Material::Surface::Rock, 15}};
    BoardScene s;
    for (const Row& r : rows) {
        // The cubes share one spot, which is harmless here because no frame runs between them.
        Cube& c = s.PlaceHeavy(r.kind, {0, 0, 6});
        EXPECT_EQ(c.type, Cube::Type::HEAVY);
        EXPECT_EQ(c.heavyType, r.kind);
        EXPECT_TRUE(c.isFalling);
        // The value stays 0 while the faces show the hits left, so the faces of a heavy cube
        // cannot be read as its value.
        EXPECT_EQ(c.GetValue(), 0);
        EXPECT_EQ(c.countToBroken, r.hits);
        EXPECT_EQ(BoardScene::Faces(c), std::to_string(r.hits));
        EXPECT_EQ(c.meshRenderer[0]->material.surface, r.surface);
    }
    // Without a kind the cube is still HEAVY but has no hits to count.
    Cube& none = s.PlaceHeavy(HT::NONE, {0, 0, 6});
    EXPECT_EQ(none.type, Cube::Type::HEAVY);
    EXPECT_EQ(none.countToBroken, 0);
}

TEST(CubeLook, ValueSetsColourFacesAndSkin) {
    BoardScene s;
    Cube& c = s.Place(32, {0, 0, 6});
    EXPECT_EQ(BoardScene::Faces(c), "32");
    EXPECT_EQ(c.meshRenderer[0]->material.color, s.Spawner().ColorFactoryRef->GetColorByValue(32));

    // One unlocked skin of each kind: a material for 64, the second alternative mesh for 128.
    game::SkinCube material{"Gold", "", 0, "test_gold", 64, 0};
    game::SkinCube mesh{"Gem", "", 0, "test_gem", 128, 2};
    platform::Material gold;
    gold.name = "gold";
    gold.color = {1, 0.8f, 0.2f, 1};
    // The two lists go by position: gold belongs to the first skin, and the mesh skin has no
    // material of its own.
    s.Spawner().SetSkinCatalogue({material, mesh}, {gold, std::nullopt});
    // A skin counts as unlocked once the preference under its key is 1. Both are set before
    // SetValue, which picks the look.
    platform::PlayerPrefs::SetInt("test_gold", 1);
    platform::PlayerPrefs::SetInt("test_gem", 1);

    c.SetValue(64);
    EXPECT_EQ(c.meshRenderer[0]->material, gold);
    // A material skin keeps the plain mesh, renderer 0; only a mesh skin switches it off.
    EXPECT_TRUE(c.meshRenderer[0]->Object().ActiveSelf());

    c.SetValue(128);
    EXPECT_FALSE(c.meshRenderer[0]->Object().ActiveSelf());
    // Starts at 1 because renderer 0 is the plain cube; of the alternatives only number 2 may
    // show.
    for (std::size_t k = 1; k < c.meshRenderer.size(); ++k)
        EXPECT_EQ(c.meshRenderer[k]->Object().ActiveSelf(), k == 2) << k;

    // A value without a skin goes back to the plain, tinted cube.
    c.SetValue(256);
    EXPECT_TRUE(c.meshRenderer[0]->Object().ActiveSelf());
    EXPECT_FALSE(c.meshRenderer[2]->Object().ActiveSelf());
    EXPECT_EQ(c.meshRenderer[0]->material.surface, platform::Material::Surface::Plain);
}

// The checks fall at 1.0, 1.6 and 2.1 seconds of one flight: climbing with the line hidden, pushed
// forward in the last third, and over with the line back.
TEST(TornadoFlight, HidesTheLineClimbsCirclesAndEndsAfterTwoSeconds) {
    BoardScene s;
    Cube& c = s.Place(8, {3, 0, 6});
    // As the tornado leaves it: thrown upwards, circling the point it struck.
    c.FlyAround({0, 0, 6});
    c.Object().GetBehaviour<platform::RigidBody>()->SetVelocity({0, 10, 0});
    platform::SceneObject& line = *s.Gameplay().lineGameOver;
    const float startY = c.GetTransform().Position().y;

    s.world.Seconds(1.0);
    EXPECT_FALSE(line.ActiveSelf());
    EXPECT_TRUE(c.IsFly());
    EXPECT_GT(c.GetTransform().Position().y, startY + 1.0f);

    s.world.Seconds(0.6);
    EXPECT_GT(BoardScene::Velocity(c).z, 15) << "no forward push in the last third";

    s.world.Seconds(0.5);
    EXPECT_FALSE(c.IsFly());
    EXPECT_TRUE(line.ActiveSelf());
}

}  // namespace
}  // namespace board_test
