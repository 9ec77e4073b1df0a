// Record and replay through the program: a recorded game replays to the state it ended in, from
// the data folder it started on, and a recording that was changed or made elsewhere is told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/JsonValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::BoardRecord;
using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TempDir;

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const auto& line : lines) out << line << '\n';
}

/// The replay's one line on standard output.
platform::JsonValue Answer(const ProgramResult& replay) {
    auto answer = platform::JsonValue::Parse(replay.out);
    EXPECT_TRUE(answer && answer->IsObject()) << replay.out << replay.err;
    return answer ? *answer : platform::JsonValue::MakeObject();
}

bool Matched(const platform::JsonValue& answer) {
    const platform::JsonValue* match = answer.Find("match");
    return match && match->AsBool().value_or(false);
}

/// One recorded bot session, shared by the cases that replay it or a changed copy. It starts on a
/// saved board of cubes one merge short of the highest value, lying across the whole lane: the
/// first throw sets one off and wins the game, so the bot's restart is recorded and replayed too,
/// however the physics of a throw changes.
class RecordedBotGame : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        const std::string data = folder_->File("data");
        // A saved board is restored only once the first game's starting pattern has been played.
        auto setup = RunProgram({"--headless", "--drive", "--data-dir", data},
                                "{\"op\":\"setpref\",\"key\":\"first_time\",\"value\":0}\n");
        ASSERT_EQ(setup.exitCode, 0) << setup.err;
        std::string records;
        for (const float x : {-3.6f, -1.8f, 0.0f, 1.8f, 3.6f}) {
            for (const float z : {-4.0f, -2.6f}) {
                if (!records.empty()) records += ',';
                records += BoardRecord(x, z, 536870912);
            }
        }
        std::ofstream(data + "/CubeStorage.json") << R"({"Items":[)" << records << "]}";
        auto game = RunProgram({"--headless", "--autoplay", "60", "--seed", "7", "--data-dir", data,
                                "--record", Recording()});
        ASSERT_EQ(game.exitCode, 0) << game.err;
        auto summary = platform::JsonValue::Parse(game.out);
        ASSERT_TRUE(summary && summary->Find("games")) << game.out;
        // The win comes while the scene's opening fade still runs; the bot restarts once.
        ASSERT_EQ(summary->Find("games")->AsInt64().value_or(0), 2) << game.out;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Recording() { return folder_->File("game.jsonl"); }
    static std::string Copy(const std::vector<std::string>& lines) {
        static int copies = 0;
        std::string path = folder_->File("copy" + std::to_string(++copies) + ".jsonl");
        WriteLines(path, lines);
        return path;
    }

    static TempDir* folder_;
};

TempDir* RecordedBotGame::folder_ = nullptr;

TEST_F(RecordedBotGame, ReplaysToTheHashItEndedWith) {
    auto replay = RunProgram({"--replay", Recording()});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    const platform::JsonValue answer = Answer(replay);
    EXPECT_TRUE(Matched(answer)) << replay.out;
    const auto lines = ReadLines(Recording());
    ASSERT_FALSE(lines.empty());
    auto end = platform::JsonValue::Parse(lines.back());
    ASSERT_TRUE(end && end->Find("hash")) << lines.back();
    EXPECT_EQ(answer.Find("hash")->Dump(), end->Find("hash")->Dump());
}

TEST_F(RecordedBotGame, AChangedThrowEndsElsewhere) {
    auto lines = ReadLines(Recording());
    // The tenth throw is dragged and let go far to the left of where it was.
    int throws = 0;
    bool changed = false;
    for (auto& line : lines) {
        if (line.find("\"began\"") != std::string::npos) ++throws;
        const bool dragging = line.find("\"moved\"") != std::string::npos ||
                              line.find("\"ended\"") != std::string::npos;
        if (throws != 10 || !dragging) continue;
        auto parsed = platform::JsonValue::Parse(line);
        ASSERT_TRUE(parsed);
        auto touch = parsed->Find("touches")->Items()[0];
        touch.Set("x", 5.0f);
        platform::JsonValue touches = platform::JsonValue::MakeArray();
        touches.Push(touch);
        parsed->Set("touches", std::move(touches));
        line = parsed->Dump();
        changed = true;
    }
    ASSERT_TRUE(changed);
    auto replay = RunProgram({"--replay", Copy(lines)});
    EXPECT_EQ(replay.exitCode, 1);
    EXPECT_FALSE(Matched(Answer(replay))) << replay.out;
    EXPECT_NE(replay.err.find("another state"), std::string::npos) << replay.err;
}

TEST_F(RecordedBotGame, RefusesWhatItCannotReplay) {
    const auto lines = ReadLines(Recording());
    // Another version's file may differ in anything else too: it is still named as that.
    auto otherVersion = lines;
    const auto at = otherVersion[0].find("\"version\":\"");
    ASSERT_NE(at, std::string::npos);
    otherVersion[0].insert(at + 11, "9.");
    otherVersion[0].replace(otherVersion[0].find("\"seed\":"), 7, "\"seed\":\"x\",\"was\":");

    auto notJson = lines;
    notJson[7] = "{\"f\":";
    auto noStart = std::vector<std::string>(lines.begin() + 1, lines.end());
    auto badStep = lines;
    badStep[4] = "{\"f\":1,\"dt\":-1}";

    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* said;
    };
    const Case cases[] = {
        {"another version", otherVersion, "made by mergelane 9."},
        {"a line that is not JSON", notJson, "line 8 of the recording"},
        {"no start line", noStart, "not a recording's start"},
        {"a negative time step", badStep, "time step"},
    };
    for (const Case& c : cases) {
        auto replay = RunProgram({"--replay", Copy(c.lines)});
        EXPECT_EQ(replay.exitCode, 2) << c.what;
        EXPECT_TRUE(replay.out.empty()) << c.what << ": " << replay.out;
        EXPECT_NE(replay.err.find(c.said), std::string::npos) << c.what << ": " << replay.err;
        EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
    }
    // The refusal names both versions, the recording's and this build's.
    auto other = RunProgram({"--replay", Copy(otherVersion)});
    EXPECT_NE(other.err.find("this is mergelane "), std::string::npos) << other.err;
}

TEST_F(RecordedBotGame, StopsAtAFrameAndShowsTheStateThere) {
    auto early = RunProgram({"--replay", Recording(), "--until", "600"});
    EXPECT_EQ(early.exitCode, 0) << early.err;
    const platform::JsonValue answer = Answer(early);
    EXPECT_EQ(answer.Find("frame")->AsInt64(), 600);
    const platform::JsonValue* state = answer.Find("state");
    ASSERT_NE(state, nullptr) << early.out;
    EXPECT_EQ(state->Find("scene")->AsString(), "Main");
    EXPECT_TRUE(state->Find("cubes")->IsArray());
    EXPECT_EQ(answer.Find("match"), nullptr) << "nothing to compare before the end";
    // The same frame twice is the same state.
    EXPECT_EQ(Answer(RunProgram({"--replay", Recording(), "--until", "600"})).Find("hash")->Dump(),
              answer.Find("hash")->Dump());
}

TEST(Replay, StartsFromTheDataFolderTheRecordedGameFound) {
    // A phone game leaves a board, bests, coins and services records behind; the second game,
    // recorded on that folder, restores the board and reschedules the reminders.
    TempDir folder;
    const std::string data = folder.File("data");
    // Forty throws: the bot's game with this seed pays a chain's coins within them.
    auto first = RunProgram({"--headless", "--phone", "--autoplay", "40", "--seed", "2", "--clock",
                             "2027-01-06T09:00:00", "--data-dir", data});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string recording = folder.File("second.jsonl");
    auto second = RunProgram({"--headless", "--phone", "--autoplay", "20", "--seed", "3",
                              "--data-dir", data, "--record", recording});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto lines = ReadLines(recording);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_NE(lines[1].find("coins"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"board\":\""), std::string::npos) << lines[2].substr(0, 80);
    EXPECT_NE(lines[3].find("notifications"), std::string::npos) << lines[3].substr(0, 80);

    auto replay = RunProgram({"--replay", recording});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(Matched(Answer(replay))) << replay.out;
}

TEST(Replay, ReplaysADriveSessionWithItsCommands) {
    // Touches go in as input; a click and a preference written between frames are actions the
    // recording keeps in their place.
    TempDir folder;
    const std::string recording = folder.File("drive.jsonl");
    const std::string script =
        "{\"op\":\"seconds\",\"s\":4}\n"
        "{\"op\":\"setpref\",\"key\":\"counter_bomb\",\"value\":9}\n"
        "{\"op\":\"touch\",\"phase\":\"began\",\"x\":270,\"y\":731}\n"
        "{\"op\":\"touch\",\"phase\":\"moved\",\"x\":200,\"y\":731}\n"
        "{\"op\":\"touch\",\"phase\":\"ended\",\"x\":200,\"y\":731}\n"
        "{\"op\":\"seconds\",\"s\":2}\n"
        "{\"op\":\"key\",\"key\":\"Escape\"}\n"
        "{\"op\":\"seconds\",\"s\":2}\n"
        "{\"op\":\"quit\"}\n";
    auto game = RunProgram({"--headless", "--drive", "--seed", "4", "--data-dir",
                            folder.File("data"), "--record", recording},
                           script);
    ASSERT_EQ(game.exitCode, 0) << game.err;
    const auto lines = ReadLines(recording);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\"action\":{\"op\":\"setpref\"") != std::string::npos;
    }));

    auto replay = RunProgram({"--replay", recording});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(Matched(Answer(replay))) << replay.out;

    // Without the action the replay ends elsewhere: the count is part of the state.
    std::vector<std::string> without;
    for (const auto& l : lines)
        if (l.find("\"action\"") == std::string::npos) without.push_back(l);
    WriteLines(folder.File("without.jsonl"), without);
    EXPECT_EQ(RunProgram({"--replay", folder.File("without.jsonl")}).exitCode, 1);
}

TEST(Replay, OptionsThatWouldChangeTheRecordedGameAreRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--replay", "x.jsonl", "--seed", "3"},
          {"--replay", "x.jsonl", "--data-dir", "somewhere"},
          {"--until", "30"},
          {"--replay", "x.jsonl", "--until", "many"}}) {
        auto run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
