// The program's command line, run as a player or a script would run it.
#include <gtest/gtest.h>

#include "platform/storage/JsonValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using testing_support::RunProgram;
using testing_support::TempDir;

TEST(CommandLine, VersionAndHelp) {
    auto version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("mergelane"), std::string::npos);
    auto help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, HeadlessFramesRunAndExitCleanly) {
    TempDir data;
    auto run = RunProgram({"--headless", "--frames", "600", "--data-dir", data.Path(), "--seed", "5",
                           "--clock", "2027-01-06T12:00:00"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(CommandLine, BadValuesAreRefusedWithAReason) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--clock", "tomorrow", "--data-dir", data.Path()}, "clock"},
        {{"--headless", "--scene", "Nowhere", "--data-dir", data.Path()}, "Nowhere"},
        {{"--no-such-flag"}, "no-such-flag"},
    };
    for (const auto& c : cases) {
        auto run = RunProgram(c.args);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

TEST(CommandLine, AutoplayMergesAndRepeatsForTheSameSeed) {
    auto play = [] {
        TempDir data;
        return RunProgram({"--headless", "--autoplay", "200", "--seed", "1", "--data-dir",
                           data.Path(), "--clock", "2027-01-06T12:00:00"});
    };
    auto first = play();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto summary = platform::JsonValue::Parse(first.out);
    ASSERT_TRUE(summary) << first.out;
    EXPECT_EQ(summary->Find("throws")->AsInt64(), 200);
    EXPECT_GT(summary->Find("merges")->AsInt64().value_or(0), 0);
    EXPECT_GE(summary->Find("highest")->AsInt64().value_or(0), 4);
    EXPECT_EQ(play().out, first.out);
}
