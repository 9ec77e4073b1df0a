// The contact rules on their own: no scene, window or physics world, only the two cubes' facts.
#include <gtest/gtest.h>

#include "game/board/ContactRules.h"

namespace {

using game::ContactRule;
using game::Cube;
using game::CubeFacts;
using game::DecideContact;
using Type = Cube::Type;

// The pair is seen from `self`, so a rule that depends on which cube is asked needs one row for
// each direction.
struct Case {
    const char* name;
    CubeFacts self;
    CubeFacts other;
    ContactRule expected;
};

// The answer is for `self` alone: PLAYER 2 meeting HEAVY gives NONE, while HEAVY meeting PLAYER 16
// gives HEAVY_HIT. A thrown hit is therefore counted from the heavy cube's side only, and not
// twice when both cubes report the contact.
const Case CASES[] = {
    {"equal board cubes merge", {Type::NORMAL, 8}, {Type::NORMAL, 8}, ContactRule::MERGE},
    {"the thrown cube merges with its equal",
     {Type::PLAYER, 2},
     {Type::NORMAL, 2},
     ContactRule::MERGE},
    {"different values do nothing", {Type::NORMAL, 4}, {Type::NORMAL, 8}, ContactRule::NONE},
    {"a numbered cube on a heavy one does nothing",
     {Type::PLAYER, 2},
     {Type::HEAVY, 0},
     ContactRule::NONE},
    {"a heavy cube is hit by the thrown cube",
     {Type::HEAVY, 0},
     {Type::PLAYER, 16},
     ContactRule::HEAVY_HIT},
    {"a heavy cube ignores a resting cube",
     {Type::HEAVY, 0},
     {Type::NORMAL, 16},
     ContactRule::NONE},
    {"two heavy cubes ignore each other, though both carry 0",
     {Type::HEAVY, 0},
     {Type::HEAVY, 0},
     ContactRule::NONE},
    {"a bomb removes whatever it hits", {Type::BOMB, 0}, {Type::HEAVY, 0}, ContactRule::BOMB},
    {"a heart upgrades a numbered cube", {Type::HEART, 0}, {Type::NORMAL, 32}, ContactRule::HEART},
    {"a heart on a heavy cube takes a hit off it",
     {Type::HEART, 0},
     {Type::HEAVY, 0},
     ContactRule::HEART_ON_HEAVY},
    {"a tornado lifts what it touches",
     {Type::TORNADO, 0},
     {Type::NORMAL, 2},
     ContactRule::TORNADO},
};

TEST(ContactRules, DecideWhatAContactMeansFromTheTwoCubes) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const Case& c : CASES) EXPECT_EQ(DecideContact(c.self, c.other), c.expected) << c.name;
}

// The limit is 0 hits left: 1 still holds, 0 breaks, and so does a count already below 0.
TEST(ContactRules, AHeavyCubeBreaksWhenNoHitIsLeft) {
    EXPECT_FALSE(game::HeavyBreaks(1));
    EXPECT_TRUE(game::HeavyBreaks(0));
    EXPECT_TRUE(game::HeavyBreaks(-2)) << "hearts may take a heavy cube below 0";
}

}  // namespace
