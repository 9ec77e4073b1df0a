// The program's command line, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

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
    auto run = RunProgram({"--headless", "--frames", "600", "--data-dir", data.Path(), "--seed",
                           "5", "--clock", "2027-01-06T12:00:00"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The asan build checks the program itself too: a run that draws through the OpenGL driver and
// writes its picture ends with exit code 0, with no report of what the driver keeps.
TEST(CommandLine, AScreenshotRunWritesItsPictureAndExitsCleanly) {
    TempDir data;
    const std::string png = data.File("shot.png");
    auto run = RunProgram({"--screenshot", png, "--frames", "3", "--data-dir", data.Path()});
    if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no OpenGL here: " << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(access(png.c_str(), F_OK), 0) << run.err;
}

// Every value the game would have to guess at is a usage error: exit code 2 and one line on
// standard error that names the option, whether our checks or the option parser found it.
TEST(CommandLine, UsageErrorsExitTwoWithOneLineNamingTheOption) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--clock", "tomorrow"}, "--clock"},
        {{"--clock", "2027-01-01T10:30:00Z"}, "--clock"},
        {{"--clock", "2027-01-01T10:30:00.5"}, "--clock"},
        {{"--clock", "0000-06-01T10:30:00"}, "--clock"},
        {{"--clock", "2027-02-30T10:30:00"}, "--clock"},
        {{"--window", "100x100junk"}, "--window"},
        {{"--window", "100x100x100"}, "--window"},
        {{"--window", "4294967360x100"}, "--window"},
        {{"--window", "+100x100"}, "--window"},
        {{"--window", "63x100"}, "--window"},
        {{"--window", ""}, "--window"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "7 "}, "--seed"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--autoplay", "-1"}, "--autoplay"},
        {{"--autoplay", "1000001"}, "--autoplay"},
        {{"--scene", ""}, "--scene"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--frames"}, "--frames"},
        {{"stray"}, "stray"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunProgram(args);
        std::string shown = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(run.exitCode, 2) << shown << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << shown << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
    }
}

// A tool's name with a verb it does not have is a usage error that lists the verbs it has.
TEST(CommandLine, ASubcommandWithoutItsVerbSaysWhatItTakes) {
    struct Tool {
        const char* name;
        const char* verb;
    } tools[] = {{"board", "show"}, {"skins", "check"}};
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{t.name}, std::vector<std::string>{t.name, "nonsense"}}) {
            auto run = RunProgram(args);
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_NE(run.err.find(std::string(t.name) + " takes " + t.verb), std::string::npos)
                << run.err;
        }
    }
}

TEST(CommandLine, WellFormedValuesAtTheirLimitsAreTaken) {
    TempDir data;
    auto run = RunProgram({"--headless", "--frames", "1", "--data-dir", data.Path(), "--seed",
                           "4294967295", "--clock", "0001-01-01T00:00:00", "--window", "8192x64"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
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
