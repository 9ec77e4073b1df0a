// PNG files: what is written reads back the same; unreadable and unwritable files are reported.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Log.h"
#include "platform/render/PngFile.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Log;
using platform::Pixmap;
using platform::PngFile;

// Writes pictures into a temporary folder and checks that PngFile gives back the same pixels, or
// fails and logs an error.
TEST(PngFile, RoundTripsEveryPixel) {
    testing_support::TempDir dir;
    Pixmap p(7, 3);
    // 37 shares no factor with 256, so the 84 bytes of this picture all differ and a swapped
    // channel or row would show.
    for (std::size_t i = 0; i < p.rgba.size(); ++i)
        p.rgba[i] = static_cast<std::uint8_t>(i * 37 % 256);
    ASSERT_TRUE(PngFile::Write(dir.File("shot.png"), p));
    auto back = PngFile::Read(dir.File("shot.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgba, p.rgba);
}

TEST(PngFile, ReportsFilesItCannotUse) {
    testing_support::TempDir dir;
    // The log outlives a single test, so older errors must go before the four failures below are
    // counted.
    Log::Clear();
    EXPECT_FALSE(PngFile::Read(dir.File("missing.png")));
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // Read opens it.
    std::ofstream(dir.File("text.png")) << "not a picture";
    EXPECT_FALSE(PngFile::Read(dir.File("text.png")));
    EXPECT_FALSE(PngFile::Write(dir.File("no/such/folder/shot.png"), Pixmap(2, 2)));
    EXPECT_FALSE(PngFile::Write(dir.File("empty.png"), Pixmap()));
    int errors = 0;
    for (const auto& line : Log::Lines())
        if (line.level == platform::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 4);
}

}  // namespace
