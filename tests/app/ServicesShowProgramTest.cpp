// The simulated phone services' records seen from outside: a phone game run by the program
// leaves its records in the data folder, and `services show` prints them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/storage/JsonValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

// The game runs to its end before `services show` starts, so the data folder is the only thing
// that can carry records from one run to the other.
TEST(ServicesShow, PrintsWhatAPhoneGameLeftOrSaysThereIsNothing) {
    TempDir data;
    // The second argument is the game's drive input, one operation per line: five seconds of play,
    // then a quit, which must give exit code 0.
    auto game = RunProgram({"--headless", "--phone", "--drive", "--data-dir", data.Path()},
                           "{\"op\":\"seconds\",\"s\":5}\n{\"op\":\"quit\"}\n");
    ASSERT_EQ(game.exitCode, 0) << game.err;

    auto shown = RunProgram({"services", "show", "--data-dir", data.Path()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    int channels = 0, notifications = 0;
    std::istringstream lines(shown.out);
    for (std::string line; std::getline(lines, line);) {
        // Each output line has to parse on its own and carry a "record" field, so a stray line of
        // plain text in the listing fails the test.
        const auto record = platform::JsonValue::Parse(line);
        ASSERT_TRUE(record) << line;
        const platform::JsonValue* field = record->Find("record");
        ASSERT_NE(field, nullptr) << line;
        const std::string kind(field->AsString().value_or(""));
        // The comparison adds 1 or 0, and a record of another kind passes without being counted.
        channels += kind == "channel";
        notifications += kind == "notification";
    }
    EXPECT_EQ(channels, 1);
    EXPECT_GE(notifications, 14) << "the reminders the game scheduled at its start";

    TempDir empty;
    auto nothing = RunProgram({"services", "show", "--data-dir", empty.Path()});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_NE(nothing.err.find("no services records"), std::string::npos) << nothing.err;
    // An unknown option exits with 2, which keeps a wrong command line apart from the 1 given for
    // a folder with no records.
    EXPECT_EQ(RunProgram({"services", "show", "--nope"}).exitCode, 2);
}

}  // namespace
