// Test entry point: the engine's log stays quiet on the terminal but keeps its lines for tests.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {

/// gtest reports the tests of a suite whose SetUpTestSuite failed as skipped, and ctest counts a
/// skip as no failure: each such test fails instead, so a broken set-up cannot pass unseen.
class FailedSetUpFailsItsTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        const ::testing::TestSuite* suite =
            ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && suite->ad_hoc_test_result().Failed())
            ADD_FAILURE() << test.test_suite_name() << "'s SetUpTestSuite failed (above)";
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // After the printer, which reports the failures this listener adds.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailedSetUpFailsItsTests);
    platform::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
