// `mergelane skins check FILE`: one JSON line per data line, and its exit codes; the header
// that makes a file a catalogue, for the game and for the check alike.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "game/skins/CSVReader.h"
#include "platform/engine/Log.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;

// Exercises the skin catalogue reader from two sides: called directly, where the outcome shows as
// a number of skins and a line in the log, and through `skins check`, where it shows as an exit
// code, JSON lines and standard error. The later tests give both sides the same bytes, so that
// their verdicts can be held against each other. The log outlasts a single read, so it is cleared
// before each direct one. Files are written in binary mode to keep line ends and odd bytes as they
// stand.
TEST(SkinsCheck, PrintsRecordsAndSkippedLinesAndExitsByWhetherTheFileReads) {
    testing_support::TempDir dir;
    const std::string file = dir.File("Skins.csv");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(file, std::ios::binary)
        << game::CSVReader::HEADER << "\r\n\"Red, dark\",,10,red,2,0\r\nBad,,ten,b,2,0\r\n";
    const auto ok = RunProgram({"skins", "check", file});
    // A skipped row does not fail the check: the code is 0 as long as the file reads as a
    // catalogue.
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(
        ok.out,
        "{\"line\":2,\"record\":{\"nameCube\":\"Red, dark\",\"description\":\"\",\"price\":10,"
        "\"cube\":\"red\",\"valueCube\":2,\"type\":0}}\n"
        "{\"line\":3,\"skipped\":\"price \\\"ten\\\" is not a decimal whole number\"}\n");

    const auto missing = RunProgram({"skins", "check", dir.File("none.csv")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);

    // A missing argument gives 2, apart from the 1 for a file that cannot be read.
    EXPECT_EQ(RunProgram({"skins", "check"}).exitCode, 2);
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(std::size_t n) {
    std::mt19937 random(7);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

TEST(SkinsCheck, OnlyAFileThatOpensWithTheHeaderIsACatalogue) {
    const std::string header = game::CSVReader::HEADER;
    const std::string refused = " is not a skin catalogue: its first line is ";
    // In the first case three lines follow the header, yet the summary says 2 rows: the line with
    // an empty name counts neither as read nor as skipped, which leaves Red as the skin and Bad as
    // the skip.
    const struct {
        const char* name;
        std::string text;
        std::size_t skins;
        /// What follows the file's name in the reader's line: its summary, or why it refused.
        std::string said;
    } cases[] = {
        {"the header, a gap, a good row and a bad one",
         header + "\nRed,,1,red,2,0\n,gap,1,g,2,0\nBad,,x,b,2,0\n", 1,
         ": 2 rows read, 1 skins, 1 skipped"},
        {"the header quoted, spaced, in other case, after a byte-order mark",
         "\xEF\xBB\xBF\"NAMECUBE\", Description ,price,cube,valuecube,TYPE\r\nRed,,1,red,2,0\r\n",
         1, ": 1 rows read, 1 skins, 0 skipped"},
        {"the header's first cells only", "nameCube,description\nRed,warm\n", 1,
         ": 1 rows read, 1 skins, 0 skipped"},
        {"names with control characters",
         header + "\nBell\a,,1,b,2,0\nTab\there,,1,t,2,0\nRub\x7Fout,,1,r,2,0\nGood,,1,g,2,0\n", 1,
         ": 4 rows read, 1 skins, 3 skipped"},
        {"another header", "name,description,price,cube,value,type\nRed,,1,red,2,0\n", 0,
         refused + "\"name,description,price,cube,value,type\", not the header " + header},
        {"a password file",
         "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n", 0,
         refused + "\"root:x:0:0:root:/root:/bin/bash\", not the header " + header},
        {"an empty file", "", 0, " is not a skin catalogue: its first line is empty"},
    };
    testing_support::TempDir dir;
    const std::string file = dir.File("Skins.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A summary opens with a colon and a refusal with " is not", so the text itself tells
        // which outcome the case expects.
        const bool catalogue = c.said.starts_with(":");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        platform::Log::Clear();
        EXPECT_EQ(game::CSVReader::FromText(c.text, "Skins.csv").Read().size(), c.skins);
        // The game's line adds an ending only to a refusal, as in "Skins.csv is not a skin
        // catalogue: its first line is empty; no skins this run".
        const std::string gameLine =
            "Skins.csv" + c.said + (catalogue ? "" : "; no skins this run");
        EXPECT_TRUE(platform::Log::Contains(gameLine)) << gameLine;

        const auto check = RunProgram({"skins", "check", file});
        EXPECT_EQ(check.exitCode, catalogue ? 0 : 1);
        // The whole of standard error is compared, so any further line from the program would fail
        // the case too.
        EXPECT_EQ(check.err, (catalogue ? "" : "mergelane: ") + file + c.said + "\n");
        if (!catalogue) {
            EXPECT_TRUE(check.out.empty());
        }
    }
}

TEST(SkinsCheck, RandomBytesAreNotACatalogueAndTheLineSayingSoIsPlainText) {
    testing_support::TempDir dir;
    const std::string file = dir.File("Skins.csv");
    const std::string bytes = RandomBytes(64 * 1024);
    std::ofstream(file, std::ios::binary) << bytes;
    platform::Log::Clear();
    EXPECT_TRUE(game::CSVReader::FromText(bytes, "Skins.csv").Read().empty());
    // This has to stop the test on failure, because the next line takes the first entry.
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    const std::string& line = platform::Log::Lines()[0].text;
    EXPECT_EQ(line.rfind("Skins.csv is not a skin catalogue: its first line is \"", 0), 0u) << line;
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the
    // lower bound, as positive ones the upper.
    for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << line;

    const auto check = RunProgram({"skins", "check", file});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.empty());
    EXPECT_NE(check.err.find("is not a skin catalogue"), std::string::npos);
}

}  // namespace
