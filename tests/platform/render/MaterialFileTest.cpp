// The material text's numbers: which glossiness texts are taken, and which are skipped.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/MaterialFile.h"

using namespace platform;

namespace {

// Each row pairs a glossiness text with the value it should give; the test parses it as a one-line
// material, then checks both the resulting field and the log.
struct GlossCase {
    const char* text;
    /// Empty when the line is skipped and the default stays.
    std::optional<float> taken;
};

}  // namespace

TEST(MaterialFile, GlossinessIsANumberFromZeroToOneElseTheLineIsSkipped) {
    // Range alone doesn't decide: 0x1p-1 is hex for 0.5 yet is skipped, and 1e-45 still rounds to
    // a nonzero float while 1e-50 is too small for one.
    const GlossCase cases[] = {
        {"0.25", 0.25f},
        {"0", 0.0f},
        {"1", 1.0f},
        {"0.1", 0.1f},
        {" 0.75 ", 0.75f},
        {".5", 0.5f},
        {"1e-45", 1e-45f},
        {"1.0e0", 1.0f},
        {"-0", -0.0f},
        {"", std::nullopt},
        {"+0.5", std::nullopt},
        {"0.5x", std::nullopt},
        {"0,5", std::nullopt},
        {"1.5", std::nullopt},
        {"-0.1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p-1", std::nullopt},
        {"1e-50", std::nullopt},
        {"half", std::nullopt},
    };
    for (const GlossCase& c : cases) {
        SCOPED_TRACE(std::string("glossiness=") + c.text);
        // The log outlives a row, so a skip message left by an earlier row would break the next
        // row's checks.
        Log::Clear();
        Material m =
            MaterialFile::Parse(std::string("glossiness=") + c.text, "Test", "Test.material");
        // Tests for presence, not value, so the "0" row still lands here.
        if (c.taken) {
            // Exact comparison, but -0.0f equals 0.0f, so the sign of "-0" goes unchecked.
            EXPECT_EQ(m.glossiness, *c.taken);
            EXPECT_TRUE(Log::Lines().empty());
        } else {
            EXPECT_EQ(m.glossiness, Material{}.glossiness);
            EXPECT_TRUE(
                Log::Contains("Test.material line 1: glossiness is a number from 0 to 1, skipped"));
        }
    }
}
