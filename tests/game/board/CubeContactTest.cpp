// The contact rules that are not physical, as synthetic contacts against the handler.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "platform/audio/AudioSource.h"
#include "tests/game/board/BoardScene.h"

namespace board_test {
namespace {

using HT = Cube::HEAVY_TYPE;
using T = Cube::Type;

// The defaults let a power-up row give its type alone. `heavy` counts only for a HEAVY side and
// `value` only for a NORMAL or PLAYER one; Make ignores them otherwise.
struct Side {
    T type;
    HT heavy = HT::NONE;
    int value = 0;
};

// What one contact must leave behind. Faces and type are compared only for a cube that stays, so
// in the rows where the touched cube goes, `touchedTypeAfter` is a filler.
struct ContactCase {
    const char* name;
    Side acting;
    Side touched;
    bool actingStays;
    bool touchedStays;
    /// Faces of what stays ("" when it went).
    const char* actingFaces;
    // On a heavy cube the faces show the hits left, not a value: iron starts at 10, so one heart
    // leaves "9".
    const char* touchedFaces;
    // The change in score, not the total: a heart turning 512 into 1024 gains 1024.
    int scoreGain;
    // Checked even when the touched cube goes, since a removed cube must also leave the board
    // list.
    bool touchedListed;
    T touchedTypeAfter;
};

// clang-format off
const ContactCase CASES[] = {
    // name                                   acting               touched                       acting  touched  acting  touched  score  touched  touched
    //                                                                                           stays   stays    faces   faces    gain   listed   type after
    {"BombRemovesANumberedCubeWithoutScore", {T::BOMB},            {T::NORMAL, HT::NONE, 1024},  false,  false,   "",     "",      0,     false,   T::NORMAL},
    {"BombRemovesAHeavyCube",                {T::BOMB},            {T::HEAVY, HT::IRON},         false,  false,   "",     "",      0,     false,   T::NORMAL},
    {"HeartUpgradesANumberedCube",           {T::HEART},           {T::NORMAL, HT::NONE, 512},   false,  true,    "",     "1024",  1024,  true,    T::NORMAL},
    {"HeartWearsAnIronCubeDown",             {T::HEART},           {T::HEAVY, HT::IRON},         false,  true,    "",     "9",     0,     true,    T::HEAVY},
    {"TornadoLeavesTheLiftedCubeListed",     {T::TORNADO},         {T::NORMAL, HT::NONE, 8},     false,  true,    "",     "8",     0,     true,    T::NORMAL},
    {"HeavyCountsAThrownCube",               {T::HEAVY, HT::WOOD}, {T::PLAYER, HT::NONE, 8},     true,   true,    "4",    "8",     0,     true,    T::NORMAL},
    {"HeavyIgnoresABoardCube",               {T::HEAVY, HT::WOOD}, {T::NORMAL, HT::NONE, 8},     true,   true,    "5",    "8",     0,     true,    T::NORMAL},
    {"RockCountsFromFifteen",                {T::HEAVY, HT::ROCK}, {T::PLAYER, HT::NONE, 2},     true,   true,    "14",   "2",     0,     true,    T::NORMAL},
    {"UnequalCubesDoNothing",                {T::PLAYER, HT::NONE, 8}, {T::NORMAL, HT::NONE, 4}, true,   true,    "8",    "4",     0,     true,    T::NORMAL},
};
// clang-format on

Cube& Make(BoardScene& s, const Side& side, Vec3 at) {
    // Each kind goes through the helper that registers it as the game would: heavy and numbered
    // cubes join the board list, power-ups do not.
    Cube* c = nullptr;
    if (side.type == T::HEAVY) {
        c = &s.PlaceHeavy(side.heavy, at);
    } else if (side.type == T::NORMAL || side.type == T::PLAYER) {
        c = &s.Place(side.value, at);
        // Place asks the pool for a NORMAL cube, so a thrown one gets its PLAYER type afterwards.
        c->type = side.type;
    } else {
        c = &s.PlaceSpecial(side.type, at);
    }
    return *c;
}

/// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

// The bool is the report order, so the nine table rows run as eighteen tests.
class ContactRule : public ::testing::TestWithParam<std::tuple<ContactCase, bool>> {};

// Touch skips a handler whose cube the other handler has already taken off the board. The result
// must be the same whether the acting cube reports first or second.
TEST_P(ContactRule, HoldsForEitherReportOrder) {
    const auto& [c, actingFirst] = GetParam();
    BoardScene s;
    const int scoreBefore = s.Score().score;
    // Held by ObjectRef, because a contact may destroy either cube and the checks below must still
    // be able to ask about it. The contact itself comes from Touch, not from the physics.
    platform::ObjectRef<Cube> acting(Make(s, c.acting, {-2, 0, 4}));
    platform::ObjectRef<Cube> touched(Make(s, c.touched, {2, 0, 4}));

    if (actingFirst)
        BoardScene::Touch(*acting, *touched);
    else
        BoardScene::Touch(*touched, *acting);
    // Lets anything the contact left pending run before the outcome is read.
    s.world.Frames(1);

    EXPECT_EQ(BoardScene::OnBoard(acting), c.actingStays);
    EXPECT_EQ(BoardScene::OnBoard(touched), c.touchedStays);
    // A cube that went may leave an empty reference, so it is only looked into when it should have
    // stayed.
    if (c.actingStays) {
        EXPECT_EQ(BoardScene::Faces(*acting), c.actingFaces);
    }
    if (c.touchedStays) {
        EXPECT_EQ(BoardScene::Faces(*touched), c.touchedFaces);
        EXPECT_EQ(touched->type, c.touchedTypeAfter);
    }
    EXPECT_EQ(s.Score().score - scoreBefore, c.scoreGain);
    // Listed answers false for an empty reference, so this also holds for a destroyed cube.
    EXPECT_EQ(s.Listed(touched), c.touchedListed);
    if (!c.actingStays) {
        EXPECT_FALSE(s.Listed(acting));
    }
}

// The row name becomes part of the test name, as in "BombRemovesAHeavyCube_ActingFirst".
// GoogleTest accepts only letters, digits and underscores there and needs the names to be unique,
// so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Board, ContactRule,
                         ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_ActingFirst" : "_TouchedFirst");
                         });

// The first contact takes wood from 5 to 4 and leaves the thrown cube NORMAL. The bounce back and
// the contact with iron then come from an ordinary board cube, so wood stays at 4 and iron at 10.
TEST(HeavyCube, CountsEachThrownCubeOnceAcrossBouncesAndHeavyCubes) {
    BoardScene s;
    Cube& wood = s.PlaceHeavy(HT::WOOD, {-3, 0, 6});
    Cube& iron = s.PlaceHeavy(HT::IRON, {3, 0, 6});
    Cube& thrown = s.Place(8, {0, 0, 6});
    thrown.type = T::PLAYER;

    BoardScene::Touch(thrown, wood);
    BoardScene::Touch(wood, thrown);
    BoardScene::Touch(thrown, iron);

    EXPECT_EQ(wood.countToBroken, 4);
    EXPECT_EQ(iron.countToBroken, 10);
    EXPECT_EQ(thrown.type, T::NORMAL);
}

// A heart takes a hit off without the breaking check that a thrown cube leads to: the count goes
// 1, 0, -1 and the cube stays on the board.
TEST(HeavyCube, HeartsCanTakeItBelowZeroWithoutBreakingIt) {
    BoardScene s;
    platform::ObjectRef<Cube> wood(s.PlaceHeavy(HT::WOOD, {-3, 0, 6}));
    wood->countToBroken = 1;
    // A heart is used up by its contact, so each round needs a new one.
    for (int i = 0; i < 2; ++i) BoardScene::Touch(s.PlaceSpecial(T::HEART, {3, 0, 6}), *wood);
    s.world.Frames(1);

    EXPECT_TRUE(BoardScene::OnBoard(wood));
    EXPECT_EQ(wood->countToBroken, -1);
    EXPECT_EQ(BoardScene::Faces(*wood), "-1");
}

TEST(HeavyCube, FifthThrownHitBreaksWoodIntoAFreshNumberedCubeThatOnlyJumps) {
    BoardScene s;
    platform::ObjectRef<Cube> wood(s.PlaceHeavy(HT::WOOD, {1, 0, 8}));
    std::vector<Cube*> thrown;
    // Five separate cubes, because a thrown cube counts only once.
    for (int hit = 0; hit < 5; ++hit) {
        thrown.push_back(&s.Place(2, {-3, 0, 8}));
        thrown.back()->type = T::PLAYER;
    }
    // Fill the pool and free one cube that still carries 256, so the replacement is a reused
    // object with a stale value.
    Cube* stale = nullptr;
    // The height of -50 is not 0, so Place keeps it and these cubes stay far from the spot where
    // the wood breaks.
    while (static_cast<int>(s.Pool().Cubes().size()) < game::GameConstants::CUBES_LIMIT_SPAWN)
        stale = &s.Place(256, {0, -50, 0});
    // Still null if the pool was at its limit from the start; the reuse checked below would then
    // not be set up.
    ASSERT_NE(stale, nullptr);
    // Off the board list first, since a cube must not be free in the pool and listed on the board
    // at once.
    s.Spawner().RemoveFromSpawns(stale->Object());
    s.Pool().DesactiveCube(stale->Object());

    // Read before the hits, as the wooden cube is gone after the fifth.
    const Vec3 where = wood->GetTransform().Position();
    const std::vector<int> valuesBefore = s.Spawner().PlayfieldValues();
    const int scoreBefore = s.Score().score;
    // The count falls from 5 to 0, and the break comes on the last pass, so `wood` is still there
    // each time it is dereferenced.
    for (Cube* t : thrown) BoardScene::Touch(*wood, *t);
    EXPECT_FALSE(BoardScene::OnBoard(wood));
    EXPECT_FALSE(s.Listed(wood));

    Cube* replacement = nullptr;
    // The replacement is found by place: the thrown cubes stand four units away and the fillers
    // far below.
    for (Cube* c : s.BoardCubes())
        if (platform::Distance(c->GetTransform().Position(), where) < 0.01f) replacement = c;
    ASSERT_NE(replacement, nullptr) << "no numbered cube where the wooden one broke";
    EXPECT_EQ(replacement, stale);
    EXPECT_EQ(replacement->type, T::NORMAL);
    EXPECT_EQ(replacement->heavyType, HT::NONE);
    // Only 2 has been reached, so a new board cube is a 2: neither the stale 256 nor its double.
    EXPECT_EQ(replacement->GetValue(), 2);
    EXPECT_EQ(BoardScene::Faces(*replacement), "2");
    // An exact comparison works because no frame has run since the break, so gravity and drag have
    // not touched the speed.
    EXPECT_EQ(BoardScene::Velocity(*replacement).y,
              game::GameConstants::UP_FORCE_STRENGTH_FOR_CUBE);
    // A break is not a merge: it adds no score and records no newly reached value.
    EXPECT_EQ(s.Score().score, scoreBefore);
    EXPECT_EQ(s.Spawner().PlayfieldValues(), valuesBefore);
}

TEST(HeavyCube, LandingOnTheFloorOrACubeStopsTheFallingSound) {
    struct Row {
        const char* name;
        const char* tag;
        bool landed;
    };
    const Row rows[] = {
        {"floor", "floor", true}, {"cube", "cube", true}, {"wall", "Untagged", false}};
    // A new scene for each row, so the cube is falling again and its sound is started afresh.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardScene s;
        Cube& heavy = s.PlaceHeavy(HT::IRON, {0, 10, 6});
        heavy.cubeAudio->Play();
        // The other object carries a tag and no Cube, so the tag is all that differs between the
        // rows.
        platform::SceneObject& other = s.world.Scene().CreateObject("Other");
        other.SetTag(r.tag);
        heavy.OnCollisionEnter({platform::ObjectRef<platform::SceneObject>(other), 3, {}});

        EXPECT_EQ(heavy.isFalling, !r.landed);
        EXPECT_EQ(heavy.cubeAudio->IsPlaying(), !r.landed);
    }
}

TEST(CubeMerge, AfterTheGameEndsEqualCubesLeaveOneCubeWithTheOldValue) {
    BoardScene s;
    Cube& a = s.Place(8, {-2, 0, 4});
    Cube& b = s.Place(8, {2, 0, 4});
    // This call ends the game whatever its `false` suggests; play does not go on after it.
    s.Gameplay().SetGameOver(false);
    const int scoreBefore = s.Score().score;

    BoardScene::Touch(a, b);

    // One cube of the pair still goes, but the one left is not doubled and nothing is scored.
    const auto left = s.BoardCubes();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetValue(), 8);
    EXPECT_EQ(s.Score().score, scoreBefore);
}

TEST(CubeMerge, BothHandlersOfAPairMergeOnceAndTheSurvivorCanMergeAgain) {
    BoardScene s;
    Cube& a = s.Place(8, {-2, 0, 4});
    Cube& b = s.Place(8, {2, 0, 4});
    Cube& c = s.Place(16, {0, 0, 8});
    BoardScene::Touch(a, b);
    // Either cube may be the one that stays, so the test asks the board instead of assuming.
    Cube& survivor = BoardScene::OnBoard(platform::ObjectRef<Cube>(a)) ? a : b;
    EXPECT_EQ(survivor.GetValue(), 16);
    // No frame has run since the merge, so the mark must be cleared within the contact itself.
    EXPECT_FALSE(survivor.IsCollided());
    // The survivor may merge again at once.
    BoardScene::Touch(survivor, c);
    EXPECT_EQ(s.BoardCubes().size(), 1u);
    EXPECT_EQ(s.BoardCubes()[0]->GetValue(), 32);
    // Each merge scores the value it makes: 8 and 8 give 16, then 16 and 16 give 32, 48 in all.
    EXPECT_EQ(s.Score().score, 16 + 32);
}

}  // namespace
}  // namespace board_test
