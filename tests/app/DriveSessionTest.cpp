// A scripted drive session on the real gameplay scene: throw, merge, end a game, restart. And the
// same protocol spoken to the real program over its standard input.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "game/automation/GameProbe.h"
#include "platform/drive/DriveProtocol.h"
#include "platform/storage/JsonValue.h"
#include "scenes/SceneList.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using platform::JsonValue;
using testing_support::TestWorld;

namespace {

// Plays the gameplay scene by JSON command lines and checks the JSON answers. Send hands a line to
// the protocol object and parses the reply, State asks for a snapshot, and ThrowAt builds one drag
// out of a snapshot, two Screen projections and four Touch commands. Game time moves on through
// the "seconds" and "frames" commands, so a test has to send one after a throw before it looks for
// the result. The last test leaves this fixture aside and feeds its lines to the program itself.
class DriveSession : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterScenes(world.Engine(), {});
        world.Load("Main");
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. An
    // unparsable answer fails the test and comes back as a default JsonValue.
    JsonValue Send(const std::string& line) {
        auto answer = JsonValue::Parse(drive.Handle(line));
        EXPECT_TRUE(answer) << line;
        return answer.value_or(JsonValue());
    }
    JsonValue State() { return Send(R"({"op":"state"})"); }

    // An element that is no number becomes NaN, which fails every ordered comparison, so
    // EqualCubeX passes over a cube whose z is unreadable.
    static float At(const JsonValue& array, std::size_t i) {
        return static_cast<float>(array.Items().at(i).AsDouble().value_or(NAN));
    }

    /// Drags the launch cube to world x = `x` and lets it go, as a finger would.
    void ThrowAt(float x) {
        // Copied out of the answer, because the State() temporary that Find points into is gone at
        // the end of the statement.
        JsonValue launch = *State().Find("launch");
        // A cube knocked back onto the launch point can hold the next one up for a moment.
        for (int wait = 0; wait < 20 && !launch.IsObject(); ++wait) {
            // At most 20 waits of 0.1 s, so two seconds of game time before the assertion below
            // gives up.
            Send(R"({"op":"seconds","s":0.1})");
            launch = *State().Find("launch");
        }
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(launch.IsObject()) << "no cube on the launch point";
        const JsonValue& pos = *launch.Find("position");
        auto from = Screen(At(pos, 0), At(pos, 1), At(pos, 2));
        // Projected at the cube's own height and depth, so the two points differ by the sideways
        // move alone. The touches below keep the first point's y throughout.
        auto to = Screen(x, At(pos, 1), At(pos, 2));
        Touch("began", from.first, from.second);
        // A stop half-way makes the drag two moves: from pixel 200 to 300 the finger passes 250.
        Touch("moved", (from.first + to.first) / 2, from.second);
        Touch("moved", to.first, from.second);
        Touch("ended", to.first, from.second);
    }

    std::pair<float, float> Screen(float x, float y, float z) {
        std::ostringstream cmd;
        cmd << R"({"op":"screen","x":)" << x << R"(,"y":)" << y << R"(,"z":)" << z << "}";
        JsonValue p = Send(cmd.str());
        return {static_cast<float>(*p.Find("x")->AsDouble()),
                static_cast<float>(*p.Find("y")->AsDouble())};
    }

    void Touch(const char* phase, float x, float y) {
        std::ostringstream cmd;
        cmd << R"({"op":"touch","id":0,"phase":")" << phase << R"(","x":)" << x << R"(,"y":)" << y
            << "}";
        // AsBool gives an optional, so an "ok" that is no boolean fails here just as false does.
        ASSERT_EQ(Send(cmd.str()).Find("ok")->AsBool(), true);
    }

    /// A board cube of the launch cube's value lying ahead, if any.
    std::optional<float> EqualCubeX() {
        // Kept in a local because launch and the cubes below point into it.
        JsonValue s = State();
        const JsonValue* launch = s.Find("launch");
        if (!launch || !launch->IsObject()) return std::nullopt;
        auto value = launch->Find("value")->AsInt64();
        // The first match in the answer's order wins, not the nearest. Cubes at z -8 or lower do
        // not count.
        for (const JsonValue& c : s.Find("cubes")->Items())
            if (c.Find("value")->AsInt64() == value && At(*c.Find("position"), 2) > -8)
                return At(*c.Find("position"), 0);
        return std::nullopt;
    }

    // A value that is no integer reads as -1, so it cannot pass for a score of 0: the merge loop
    // would stop and the check after it fail.
    static int Int(const JsonValue& o, const char* key) {
        return static_cast<int>(o.Find(key)->AsInt64().value_or(-1));
    }

    // The fixed seed keeps the run repeatable; the other options stay at their defaults.
    TestWorld world{[] {
        TestWorld::Options o;
        o.seed = 11;
        return o;
    }()};
    // Declared after world, since members are built in declaration order and this one takes the
    // world's engine and input.
    platform::DriveProtocol drive{world.Engine(), world.Input(), &game::GameProbe::Fill};
};

}  // namespace

TEST_F(DriveSession, ThrowsMergesEndsAGameAndRestarts) {
    Send(R"({"op":"seconds","s":1.5})");
    JsonValue start = State();
    EXPECT_EQ(start.Find("scene")->AsString(), "Main");
    EXPECT_EQ(start.Find("mode")->AsString(), "NORMAL");
    EXPECT_EQ(Int(start, "score"), 0);
    ASSERT_TRUE(start.Find("launch")->IsObject());

    // Aim at equal cubes until a merge has scored, then fill the field lane by lane until the
    // board pushes a cube back over the line.
    int throws = 0;
    while (Int(State(), "score") == 0 && throws < 60) {
        // With no equal cube ahead the throw goes down the middle, which still adds a cube for
        // later throws to match.
        ThrowAt(EqualCubeX().value_or(0.0f));
        Send(R"({"op":"seconds","s":1.0})");
        ++throws;
    }
    ASSERT_GT(Int(State(), "score"), 0) << "no merge in " << throws << " throws";
    // The index continues from the merge phase: after 7 throws there, the first lane used is
    // lanes[7], which is 1.
    const float lanes[] = {-4, -2, 0, 2, 4, 3, -3, 1, -1};
    // The limit of 1500 counts the throws of both phases. The loop asks the probe directly; the
    // protocol's own "gameOver" is checked afterwards.
    while (!game::GameProbe::IsGameOver() && throws < 1500) {
        ThrowAt(lanes[throws % 9]);
        Send(R"({"op":"seconds","s":0.6})");
        ++throws;
    }
    JsonValue over = State();
    ASSERT_EQ(over.Find("gameOver")->AsBool(), true) << "no game over in " << throws << " throws";
    EXPECT_GE(Int(over, "best"), Int(over, "score"));

    EXPECT_EQ(Send(R"({"op":"click","name":"RestartButton"})").Find("ok")->AsBool(), true);
    Send(R"({"op":"seconds","s":2})");
    JsonValue again = State();
    EXPECT_EQ(again.Find("scene")->AsString(), "Main");
    EXPECT_EQ(again.Find("gameOver")->AsBool(), false);
    EXPECT_EQ(Int(again, "score"), 0);
    // The restart clears the score but must carry the best score over.
    EXPECT_EQ(Int(again, "best"), Int(over, "best"));
}

// Each refused line must answer with ok false and an error string, and must leave the session able
// to run the next command.
TEST_F(DriveSession, BadCommandsGetAnErrorAndTheSessionGoesOn) {
    // Held as std::string so that the entries with a NUL keep the bytes after it. Several numbers
    // sit just past a limit: -2147483649 is one below the smallest 32-bit int, and 3.5e38 is above
    // the largest float, about 3.4e38.
    const std::string bad[] = {
        "not json",
        "[1,2]",
        R"({"op":42})",
        R"({"op":"fly"})",
        R"({"op":"touch","phase":"began"})",
        R"({"op":"touch","phase":"wiggle","x":1,"y":2})",
        R"({"op":"frames","n":-1})",
        R"({"op":"seconds","s":1e9})",
        R"({"op":"click","name":"NoSuchButton"})",
        "",
        // Each number must fit the type it becomes: a float for positions, an int for ids and
        // frame counts.
        R"({"op":"touch","phase":"began","x":1e39,"y":5})",
        R"({"op":"touch","phase":"began","x":5,"y":-1e39})",
        R"({"op":"touch","phase":"began","x":5,"y":5,"id":1e10})",
        R"({"op":"touch","phase":"began","x":5,"y":5,"id":-2147483649})",
        R"({"op":"touch","phase":"began","x":5,"y":5,"id":0.5})",
        R"({"op":"screen","x":0,"y":0,"z":3.5e38})",
        R"({"op":"frames","n":2.5})",
        R"({"op":"frames","n":1e300})",
        // Bytes after the command, a NUL among them, are no command.
        std::string(R"({"op":"state"})") + '\0',
        std::string(R"({"op":"state"})") + '\0' + R"({"op":"quit"})",
    };
    for (const std::string& line : bad) {
        JsonValue answer = Send(line);
        EXPECT_EQ(answer.Find("ok")->AsBool(), false) << line;
        EXPECT_TRUE(answer.Find("error")->IsString()) << line;
    }
    EXPECT_EQ(Send(R"({"op":"frames","n":3})").Find("ok")->AsBool(), true);
    // Also shows that the "quit" behind the NUL in the last entry was not carried out.
    EXPECT_FALSE(drive.Finished());
    EXPECT_EQ(Send(R"({"op":"quit"})").Find("ok")->AsBool(), true);
    EXPECT_TRUE(drive.Finished());
}

TEST_F(DriveSession, AKeyGivenTwiceIsRefusedByName) {
    struct Case {
        std::string line;
        const char* key;
    } cases[] = {
        // The reader keeps the last of two, so this line would quit.
        {R"({"op":"state","op":"quit"})", "op"},
        {R"({"op":"state","o\u0070":"quit"})", "op"},
        {R"({"op":"frames","n":1,"n":216001})", "n"},
        {R"({"op":"state","extra":[{"a":1},{"b":{"c":1,"c":2}}]})", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        JsonValue answer = Send(c.line);
        EXPECT_EQ(answer.Find("ok")->AsBool(), false);
        EXPECT_EQ(answer.Find("error")->AsString(), "duplicate key \"" + std::string(c.key) + "\"");
        EXPECT_FALSE(drive.Finished());
    }
    // One name in two objects is no repeat.
    EXPECT_EQ(Send(R"({"op":"state","a":{"k":1},"b":{"k":2,"a":3}})").Find("ok")->AsBool(), true);
}

// Six input lines and a blank one give four answers: frames, the error for "nonsense", state and
// quit. The blank line gets no answer here, although Handle answers an empty string with an error,
// and the command after quit is not answered either.
TEST(DriveProgram, AnswersOneLinePerCommandOnStandardOutput) {
    testing_support::TempDir data;
    auto run = testing_support::RunProgram(
        {"--headless", "--drive", "--data-dir", data.Path(), "--seed", "3", "--scene", "Main"},
        "{\"op\":\"frames\",\"n\":30}\nnonsense\n\n{\"op\":\"state\"}\n{\"op\":\"quit\"}\n"
        "{\"op\":\"frames\",\"n\":1}\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<JsonValue> answers;
    while (std::getline(lines, line))
        answers.push_back(JsonValue::Parse(line).value_or(JsonValue()));
    // Fatal, because the checks below index the answers.
    ASSERT_EQ(answers.size(), 4u) << run.out;
    EXPECT_EQ(answers[0].Find("ok")->AsBool(), true);
    EXPECT_EQ(answers[1].Find("ok")->AsBool(), false);
    EXPECT_EQ(answers[2].Find("scene")->AsString(), "Main");
    EXPECT_TRUE(answers[2].Find("cubes")->IsArray());
    EXPECT_EQ(answers[3].Find("ok")->AsBool(), true);
}
