// The board file seen from outside: `board show`, and a board thrown in one run of the program
// that is there again in the next.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/JsonValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::JsonValue;
using testing_support::RunProgram;
using testing_support::TempDir;

// Runs the program as a separate process and reads its output as one JSON value per line. The
// first test writes board files by hand and checks the records, messages and exit codes they lead
// to. The second lets one run save a board, reads that file through the program's own tool, and
// compares it with what a later run on the same data directory reports. A line that does not parse
// fails the test and is left out of the result, so the lines after it move up by one index.
std::vector<JsonValue> Lines(const std::string& text) {
    std::vector<JsonValue> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto v = JsonValue::Parse(line);
        EXPECT_TRUE(v) << line;
        if (v) out.push_back(*v);
    }
    return out;
}

TEST(BoardShow, PrintsRecordsOrSaysWhyTheFileIsNoBoard) {
    TempDir dir;
    // Spelled exactly as Dump prints it, with 0.0 and 1.0 rather than 0 and 1, because the printed
    // records are compared with it as text.
    const std::string record =
        R"({"position":{"x":1.5,"y":0.8,"z":-2.25},"quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":16})";
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        std::size_t records;
        const char* says;
    } cases[] = {
        {"a board", R"({"Items":[)" + record + "," + record + "]}", 0, 2, ""},
        {"empty", "", 0, 0, "no board saved"},
        {"not JSON", "{\"Items\":[", 1, 0, "not a board: not JSON"},
        {"Items an object", R"({"Items":{}})", 1, 0, "\"Items\" is not an array"},
        {"a bad record", R"({"Items":[{"value":2},)" + record + "]}", 0, 1, "record 0: "},
    };
    // An empty file is no error and exits with 0. A bad record makes the exit code 1, yet the good
    // record after it is still printed, hence one record in that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program opens it.
        std::ofstream(path) << c.text;
        auto run = RunProgram({"board", "show", path});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const auto records = Lines(run.out);
        EXPECT_EQ(records.size(), c.records);
        for (const JsonValue& r : records) EXPECT_EQ(r.Dump(), record);
        // An empty expected text is found at position 0 of whatever was printed, so the good board
        // passes here with or without messages.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    auto missing = RunProgram({"board", "show", dir.File("nothing.json")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);
    // An unknown verb is a usage error with exit code 2, unlike the 1 for a file that can't be
    // shown.
    EXPECT_EQ(RunProgram({"board", "peek", "x"}).exitCode, 2);
}

// Lines count from 0. If the output is too short, the test fails and gets an empty value instead
// of reading past the end.
JsonValue Answer(const std::string& out, std::size_t line) {
    const auto lines = Lines(out);
    EXPECT_GT(lines.size(), line);
    return lines.size() > line ? lines[line] : JsonValue();
}

TEST(BoardShow, AThrownBoardIsThereAgainInTheNextRun) {
    TempDir data;
    // The runs all get the same arguments; the data directory is what carries the board from one
    // to the next.
    const std::vector<std::string> args{
        "--headless", "--drive", "--data-dir",          data.Path(), "--seed",
        "3",          "--clock", "2027-01-06T12:00:00", "--scene",   "Main"};
    // Where the launch cube sits on screen.
    auto where = RunProgram(args, R"({"op":"state"})"
                                  "\n"
                                  R"({"op":"screen","x":0,"y":0.81,"z":-11})"
                                  "\n");
    ASSERT_EQ(where.exitCode, 0) << where.err;
    const JsonValue screen = Answer(where.out, 1);
    const int x = static_cast<int>(*screen.Find("x")->AsDouble());
    const int y = static_cast<int>(*screen.Find("y")->AsDouble());
    // Two throws: the first is dragged 40 pixels to the right before release, the second is let go
    // where it was touched. Three seconds after each give the cube time to travel before the next
    // command.
    std::ostringstream play;
    play << R"({"op":"frames","n":2})"
         << "\n"
         << R"({"op":"touch","phase":"began","x":)" << x << R"(,"y":)" << y << "}\n"
         << R"({"op":"touch","phase":"moved","x":)" << x + 40 << R"(,"y":)" << y << "}\n"
         << R"({"op":"touch","phase":"ended","x":)" << x + 40 << R"(,"y":)" << y << "}\n"
         << R"({"op":"seconds","s":3})"
         << "\n"
         << R"({"op":"touch","phase":"began","x":)" << x << R"(,"y":)" << y << "}\n"
         << R"({"op":"touch","phase":"ended","x":)" << x << R"(,"y":)" << y << "}\n"
         << R"({"op":"seconds","s":3})"
         << "\n"
         << R"({"op":"quit"})"
         << "\n";
    auto first = RunProgram(args, play.str());
    ASSERT_EQ(first.exitCode, 0) << first.err;

    auto shown = RunProgram({"board", "show", data.File("CubeStorage.json")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto saved = Lines(shown.out);
    // Without this check an empty file would pass the comparison below with nothing compared.
    ASSERT_FALSE(saved.empty());

    auto second = RunProgram(args, R"({"op":"frames","n":1})"
                                   "\n"
                                   R"({"op":"state"})"
                                   "\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const JsonValue state = Answer(second.out, 1);
    const auto& cubes = state.Find("cubes")->Items();
    // Every saved record is on the new board, in file order, at its saved place.
    std::size_t found = 0;
    // Walks both lists once. A cube that matches the next expected record moves `found` on, and
    // other cubes, such as a new one on the launch point, are skipped. With records A, B and cubes
    // A, C, B it ends at 2; with cubes B, A it stays at 1 and the test fails.
    for (const JsonValue& c : cubes) {
        // Stops before saved[found] would reach past the last record.
        if (found == saved.size()) break;
        const JsonValue& want = *saved[found].Find("position");
        const auto& at = c.Find("position")->Items();
        // Both sides are rounded to float first, since the two outputs may print the same float
        // with different digits. Only x and z are compared, not the height.
        if (static_cast<float>(*at[0].AsDouble()) ==
                static_cast<float>(*want.Find("x")->AsDouble()) &&
            static_cast<float>(*at[2].AsDouble()) ==
                static_cast<float>(*want.Find("z")->AsDouble())) {
            EXPECT_EQ(c.Find("value")->AsInt64(), saved[found].Find("value")->AsInt64());
            ++found;
        }
    }
    EXPECT_EQ(found, saved.size()) << second.out;
}

}  // namespace
