// The balancing simulator through the program: its table does not depend on the number of
// jobs, a setting reaches the games, and what it cannot take is refused in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

// Runs the `simulate` command through RunProgram and judges it by its exit code, its standard
// output and standard error, and the CSV file it writes. The tests keep the two streams apart: the
// table is read from standard output, progress and refusals from standard error. Where a figure
// matters, the printed table goes to Mean, which finds a row by its opening text, so those tests
// depend on the wording of the row names. Each test starts its own runs and shares no state with
// the others.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The mean column of the table's row `name`.
double Mean(const std::string& table, const std::string& name) {
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        // A search held to position 0 matches only at the start of a line, so the heading "4 games
        // of up to 15 throws, ..." is not taken for the row "throws". The first line that opens
        // with `name` wins, even if its own name goes on longer.
        if (line.rfind(name, 0) != 0) continue;
        // stod skips the blanks after the name and stops where the number ends, so only the first
        // column is read; it throws if no number follows.
        return std::stod(line.substr(name.size()));
    }
    ADD_FAILURE() << "no row " << name << " in\n" << table;
    // ADD_FAILURE does not leave the function, so a value must still be returned.
    return -1;
}

TEST(Simulate, OneJobAndTwoGiveTheSameTableAndRows) {
    TempDir folder;
    auto run = [&](const char* jobs, const std::string& csv) {
        auto r = RunProgram({"simulate", "--games", "4", "--throws", "15", "--seed", "7", "--jobs",
                             jobs, "--csv", csv});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    };
    auto one = run("1", folder.File("one.csv"));
    auto two = run("2", folder.File("two.csv"));
    EXPECT_EQ(one.out, two.out);
    EXPECT_NE(one.out.find("4 games of up to 15 throws, NORMAL, aim bot, seeds 7 to 10"),
              std::string::npos)
        << one.out;
    // The games are of "up to" 15 throws, so a mean of exactly 15 says that none of the four
    // stopped short.
    EXPECT_DOUBLE_EQ(Mean(one.out, "throws"), 15);
    EXPECT_NE(two.err.find("simulate: 4 of 4 games"), std::string::npos) << two.err;

    const std::string csv = ReadFile(folder.File("one.csv"));
    EXPECT_EQ(csv, ReadFile(folder.File("two.csv")));
    // Five line ends: the header and one row for each of the four games.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;
    EXPECT_EQ(csv.rfind("game,seed,score,highest,throws,", 0), 0u) << csv;
    // Games count from 0, so the fourth is game 3 with seed 10. The leading line end ties the
    // match to the start of a row.
    EXPECT_NE(csv.find("\n3,10,"), std::string::npos) << "game 3 plays from seed 7 + 3:\n" << csv;
}

TEST(Simulate, ASettingChangesTheGamesItPlays) {
    // Heavy cubes come with a chance of PERCENET_TO_HEAVY_LEVEL_1 in 1000 below 1024; at 0 none
    // comes, at 500 one throw in two is one.
    auto heavy = [](const char* odds) {
        auto r = RunProgram({"simulate", "--games", "2", "--throws", "30", "--bot", "random",
                             "--set", std::string("PERCENET_TO_HEAVY_LEVEL_1=") + odds});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("with PERCENET_TO_HEAVY_LEVEL_1=") + odds),
                  std::string::npos)
            << r.out;
        return Mean(r.out, "heavy cubes seen");
    };
    EXPECT_EQ(heavy("0"), 0);
    // At 500 in 1000 about 15 of a game's 30 throws would be heavy; a bound of 5 leaves wide room
    // for chance.
    EXPECT_GT(heavy("500"), 5);
}

TEST(Simulate, RefusesWhatItCannotTakeInOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--games", "2", "--throws", "5", "--set", "NO_SUCH_VALUE=3"},
         "knows no setting 'NO_SUCH_VALUE'"},
        {{"--games", "2", "--throws", "5", "--set", "TIME_TO_PUSH=soon"}, "decimal number"},
        {{"--games", "2", "--throws", "5", "--set", "TIME_TO_PUSH"}, "decimal number"},
        {{"--games", "2"}, "needs --games and --throws"},
        {{"--games", "0", "--throws", "5"}, "--games takes"},
        {{"--games", "2", "--throws", "5", "--mode", "TOURNAMENT"}, "NORMAL or ARCADE"},
        {{"--games", "2", "--throws", "5", "--jobs", "0"}, "--jobs takes"},
        {{"--games", "2", "--throws", "5", "--bot", "clever"}, "aim or random"},
        {{"--games", "2", "--throws", "5", "--fast", "yes"}, "no option '--fast'"},
        {{"--games", "2", "--throws"}, "--throws takes a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"simulate"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 2) << c.said;
        EXPECT_TRUE(r.out.empty()) << c.said;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // One line end means the refusal is a single, finished line with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Simulate, PlaysArcadeToo) {
    auto r = RunProgram({"simulate", "--games", "1", "--throws", "10", "--mode", "ARCADE"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("ARCADE"), std::string::npos) << r.out;
    EXPECT_DOUBLE_EQ(Mean(r.out, "throws"), 10);
}

}  // namespace
