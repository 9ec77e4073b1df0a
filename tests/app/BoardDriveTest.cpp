// The board through the drive protocol: the preference ops, the power-ups, waves, chain and
// cube fields of the state answer.
#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <set>
#include <string>

#include "game/automation/GameProbe.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/storage/JsonValue.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::JsonValue;
using testing_support::TestWorld;

// Sends JSON command lines to a loaded board and checks the answers: stored preferences, power-up
// counts and cool-downs, cube fields, the chain and the waves. A command goes as text through
// DriveProtocol::Handle and comes back parsed, and Ok and State are shorthands over that one path.
// The protocol object works on the engine and input of the fixture's world, so preferences and
// game time carry over from command to command within a test. A State answer is a snapshot, so a
// test has to ask again after it changes something.
class BoardDrive : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterScenes(world.Engine(), {});
        world.Load("Main");
        // Steps the loaded scene once, so that the tests don't read a state no frame has run on.
        Send(R"({"op":"frames","n":1})");
    }

    // An answer that does not parse marks the test as failed, but the test goes on with an empty
    // value, since EXPECT does not return.
    JsonValue Send(const std::string& line) {
        auto answer = JsonValue::Parse(drive.Handle(line));
        EXPECT_TRUE(answer) << line;
        // Not value_or: g++ 12 at -O1 takes the empty value built for it as maybe uninitialised.
        if (!answer) return JsonValue();
        // The move is spelled out because the value sits inside the optional; returning the
        // dereferenced optional alone would copy the whole JSON tree.
        return std::move(*answer);
    }
    bool Ok(const std::string& line) { return Send(line).Find("ok")->AsBool().value_or(false); }
    JsonValue State() { return Send(R"({"op":"state"})"); }

    TestWorld world;
    // Declared after the world because its initialiser uses the world's engine and input, and
    // members are built in order of declaration.
    platform::DriveProtocol drive{world.Engine(), world.Input(), &game::GameProbe::Fill};
};

TEST_F(BoardDrive, PrefsListsEveryKeyAndSetprefWritesOne) {
    ASSERT_TRUE(Ok(R"({"op":"setpref","key":"coins","value":5})"));
    // The raw string keeps the backslashes, so the protocol gets escaped quotes and has to store
    // the key with plain ones, as the lookup below spells it.
    ASSERT_TRUE(Ok(R"({"op":"setpref","key":"a key with \"quotes\"","value":-7})"));
    // Copies the object out, since Find points into a temporary answer that is gone after this
    // statement.
    const JsonValue prefs = *Send(R"({"op":"prefs"})").Find("prefs");
    EXPECT_EQ(prefs.Find("coins")->AsInt64(), 5);
    EXPECT_EQ(prefs.Find("a key with \"quotes\"")->AsInt64(), -7);
    EXPECT_EQ(prefs.Find("counter_bomb")->AsInt64(), 3) << "what the game wrote is there too";
    EXPECT_EQ(prefs.Find("first_time")->AsInt64(), 0);

    // Each line breaks one rule: no key, no value, a fraction, a number too large, a string as
    // value, a number as key. 4294967296 is 2^32, which would turn into 0 if it were cut to 32
    // bits instead of refused.
    for (const char* bad :
         {R"({"op":"setpref","value":1})", R"({"op":"setpref","key":"x"})",
          R"({"op":"setpref","key":"x","value":2.5})",
          R"({"op":"setpref","key":"x","value":4294967296})",
          R"({"op":"setpref","key":"x","value":"3"})", R"({"op":"setpref","key":7,"value":3})"}) {
        SCOPED_TRACE(bad);
        const JsonValue answer = Send(bad);
        EXPECT_EQ(answer.Find("ok")->AsBool(), false);
        EXPECT_TRUE(answer.Find("error")->IsString());
    }
    // Four of the refused lines name the key x, so its absence shows that a refusal stores
    // nothing, not even a rounded value.
    EXPECT_EQ(Send(R"({"op":"prefs"})").Find("prefs")->Find("x"), nullptr);
}

TEST_F(BoardDrive, TheStateShowsPowerUpsAndTheirCoolDowns) {
    JsonValue powerUps = *State().Find("powerUps");
    EXPECT_EQ(powerUps.Find("bomb")->Find("count")->AsInt64(), 3);
    EXPECT_EQ(powerUps.Find("heart")->Find("count")->AsInt64(), 3);
    EXPECT_EQ(powerUps.Find("tornado")->Find("count")->AsInt64(), 2);
    EXPECT_EQ(powerUps.Find("bomb")->Find("interactable")->AsBool(), true);
    EXPECT_EQ(powerUps.Find("bomb")->Find("coolDown")->AsDouble(), 0.0);

    ASSERT_TRUE(Ok(R"({"op":"click","name":"BombButton"})"));
    Send(R"({"op":"seconds","s":30})");
    const JsonValue state = State();
    powerUps = *state.Find("powerUps");
    EXPECT_EQ(powerUps.Find("bomb")->Find("count")->AsInt64(), 2);
    EXPECT_EQ(powerUps.Find("bomb")->Find("interactable")->AsBool(), false);
    // 0.5 after 30 seconds fits a cool-down of 60 seconds that runs evenly; the tolerance of 0.01
    // is then 0.6 seconds.
    EXPECT_NEAR(*powerUps.Find("bomb")->Find("coolDown")->AsDouble(), 0.5, 0.01);
    // Nothing was thrown during the 30 seconds, so the bomb still waits on the launch point.
    EXPECT_EQ(state.Find("launch")->Find("type")->AsString(), "BOMB");
    EXPECT_EQ(Send(R"({"op":"click","name":"BombButton"})").Find("ok")->AsBool(), false)
        << "not interactable while cooling down";
}

TEST_F(BoardDrive, CubesKeepTheirIdsAndShowTheirSpeedAndHeavyHits) {
    ASSERT_TRUE(Ok(R"({"op":"key","key":"A"})"));
    JsonValue before = State();
    std::set<std::int64_t> ids;
    int wood = 0;
    for (const JsonValue& c : before.Find("cubes")->Items()) {
        // An id that is no integer becomes 0 and fails the check below.
        const auto id = c.Find("id")->AsInt64().value_or(0);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "two cubes share an id";
        if (c.Find("heavy")->AsString() == "WOOD") {
            ++wood;
            EXPECT_EQ(c.Find("hits")->AsInt64(), 5);
            // Item 1 is the vertical speed. The limit is a little above zero, so a slight upward
            // movement still passes.
            EXPECT_LT(*c.Find("velocity")->Items()[1].AsDouble(), 0.5) << "it falls or rests";
        }
    }
    EXPECT_EQ(wood, 1) << "the key drops its first wood cube at once";
    Send(R"({"op":"seconds","s":1})");
    std::set<std::int64_t> later;
    // Kept in a named variable because Find points into the answer, which has to outlive the loop
    // over its cubes.
    const JsonValue after = State();
    for (const JsonValue& c : after.Find("cubes")->Items()) later.insert(*c.Find("id")->AsInt64());
    // Looks only for the old ids in the later set, so cubes that appeared during the second do not
    // matter.
    for (std::int64_t id : ids) EXPECT_TRUE(later.count(id)) << "cube " << id << " changed its id";
    EXPECT_EQ(State().Find("chain")->AsInt64(), 0);
}

TEST_F(BoardDrive, TheModeReadsAsStoredAndTheWaveCountsDownInArcade) {
    JsonValue wave = *State().Find("wave");
    EXPECT_EQ(wave.Find("running")->AsBool(), false) << "NORMAL has no waves";
    EXPECT_EQ(wave.Find("number")->AsInt64(), 0);

    // 7 is a value without a mode name: the state gives the bare number back, while 1 further down
    // reads as ARCADE.
    ASSERT_TRUE(Ok(R"({"op":"setpref","key":"game_mode","value":7})"));
    EXPECT_EQ(State().Find("mode")->AsInt64(), 7);

    ASSERT_TRUE(Ok(R"({"op":"setpref","key":"game_mode","value":1})"));
    Send(R"({"op":"seconds","s":10})");
    JsonValue state = State();
    EXPECT_EQ(state.Find("mode")->AsString(), "ARCADE");
    wave = *state.Find("wave");
    EXPECT_EQ(wave.Find("running")->AsBool(), true);
    // With 30 seconds left after 10, the first wave is due 40 seconds after the switch to ARCADE.
    // The next 30.1 seconds end just past that, so the wave number goes from 0 to 1.
    EXPECT_NEAR(*wave.Find("countdown")->AsDouble(), 30, 0.1);
    Send(R"({"op":"seconds","s":30.1})");
    EXPECT_EQ(State().Find("wave")->Find("number")->AsInt64(), 1);
}

}  // namespace
