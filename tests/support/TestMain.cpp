// Test entry point: the engine's log stays quiet on the terminal but keeps its lines for tests.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
