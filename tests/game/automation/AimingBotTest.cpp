// The aiming bot's choice from a state answer: the nearest equal cube it can reach, else the
// lane that is emptiest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/automation/AimingBot.h"
#include "platform/storage/JsonValue.h"

namespace {

/// A state answer with the waiting cube at the launch point (x 0, z -11, resting at y 0.8, so a
/// side of 1.6) and `cubes`, a JSON array of the board's cubes.
platform::JsonValue State(int launchValue, const std::string& cubes,
                          const char* launchType = "PLAYER") {
    const std::string text = std::string("{\"launch\":{\"value\":") + std::to_string(launchValue) +
                             ",\"type\":\"" + launchType +
                             "\",\"position\":[0,0.8,-11]},\"cubes\":" + cubes + "}";
    auto state = platform::JsonValue::Parse(text);
    EXPECT_TRUE(state) << text;
    return state ? *state : platform::JsonValue::MakeObject();
}

std::string Cube(int value, float x, float z, const char* type = "NORMAL") {
    return std::string("{\"value\":") + std::to_string(value) + ",\"type\":\"" + type +
           "\",\"position\":[" + std::to_string(x) + ",0.8," + std::to_string(z) + "]}";
}

TEST(AimingBot, AimsAtTheNearestEqualCubeItCanReach) {
    struct Case {
        const char* what;
        int launch;
        std::string cubes;
        float x;
    };
    const Case cases[] = {
        {"the only equal cube", 8, "[" + Cube(4, -3, 0) + "," + Cube(8, 2, 5) + "]", 2},
        {"the nearer of two", 8, "[" + Cube(8, 3, 9) + "," + Cube(8, -2, 4) + "]", -2},
        {"past one that stands in the way of the nearer", 8,
         "[" + Cube(8, 1, 6) + "," + Cube(2, 1.5f, 0) + "," + Cube(8, -3, 9) + "]", -3},
        {"beyond the drag limit, as far over as the drag goes", 4, "[" + Cube(4, 4.5f, 3) + "]", 4},
        {"a thrown cube of the value counts", 16, "[" + Cube(16, -1, 2, "PLAYER") + "]", -1},
    };
    for (const Case& c : cases) {
        auto x = game::AimingBot::ChooseX(State(c.launch, c.cubes));
        ASSERT_TRUE(x) << c.what;
        EXPECT_NEAR(*x, c.x, 1e-4) << c.what;
    }
}

TEST(AimingBot, WithoutAReachableEqualCubeThrowsDownTheEmptiestLane) {
    // The right half is blocked near the launch point, the middle further off, the left is open.
    const std::string board = "[" + Cube(2, 3, -6) + "," + Cube(4, 1.5f, -5) + "," + Cube(8, 0, 4) +
                              "," + Cube(8, -1, 8) + "]";
    auto x = game::AimingBot::ChooseX(State(32, board));
    ASSERT_TRUE(x);
    EXPECT_LT(*x, -2.5f) << "the open lane on the left";

    // A heavy cube is never aimed at a number; an empty board takes the middle.
    auto heavy = game::AimingBot::ChooseX(State(0, "[" + Cube(0, 0.5f, 0, "HEAVY") + "]", "HEAVY"));
    ASSERT_TRUE(heavy);
    EXPECT_GT(std::abs(*heavy - 0.5f), 1.6f) << "away from the cube in its way";
    auto empty = game::AimingBot::ChooseX(State(2, "[]"));
    ASSERT_TRUE(empty);
    EXPECT_FLOAT_EQ(*empty, 0);
}

TEST(AimingBot, HasNoAimWithoutAWaitingCube) {
    auto state = platform::JsonValue::Parse("{\"launch\":null,\"cubes\":[]}");
    ASSERT_TRUE(state);
    EXPECT_FALSE(game::AimingBot::ChooseX(*state));
    EXPECT_FALSE(game::AimingBot::ChooseX(platform::JsonValue::MakeObject()));
}

}  // namespace
