// `mergelane skins check FILE`: one JSON line per data line, and its exit codes.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunProgram;

TEST(SkinsCheck, PrintsRecordsAndSkippedLinesAndExitsByWhetherTheFileReads) {
    testing_support::TempDir dir;
    const std::string file = dir.File("Skins.csv");
    std::ofstream(file, std::ios::binary)
        << "n,d,p,c,v,t\r\n\"Red, dark\",,10,red,2,0\r\nBad,,ten,b,2,0\r\n";
    const auto ok = RunProgram({"skins", "check", file});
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

    // Leaving out the file is a usage error with exit code 2, unlike the 1 for a named file that
    // cannot be read.
    EXPECT_EQ(RunProgram({"skins", "check"}).exitCode, 2);
}

}  // namespace
