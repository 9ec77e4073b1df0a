// PortableTan: the nearest float to the tangent, whatever C library the game runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/engine/Math.h"

using namespace platform;

TEST(PortableTan, CameraAnglesGiveTheNearestFloat) {
    // Half the field of view of each of the game's cameras, and where glibc's tanf is an ulp off.
    const std::pair<float, float> cases[] = {
        {68.0f * DEG2RAD * 0.5f, 0x1.59592ep-1f},  // the gameplay camera (glibc: 0x1.59592cp-1)
        {60.0f * DEG2RAD * 0.5f, 0x1.279a74p-1f},  // the default (glibc: 0x1.279a76p-1)
        {50.0f * DEG2RAD * 0.5f, 0x1.dd7fc2p-2f},
        {42.0f * DEG2RAD * 0.5f, 0x1.8913a8p-2f},
        {0.0f, 0.0f},
        {PI / 4, 0x1p+0f},
    };
    for (auto [radians, tangent] : cases) EXPECT_EQ(PortableTan(radians), tangent) << radians;
    EXPECT_EQ(PortableTan(-0.5f), -PortableTan(0.5f));
    EXPECT_TRUE(std::signbit(PortableTan(-0.0f)));
    EXPECT_TRUE(std::isnan(PortableTan(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(PortableTan(std::numeric_limits<float>::quiet_NaN())));
}

TEST(PortableTan, IsTheNearestFloatAcrossAQuarterTurnEachWay) {
    // tan of a long double (64 bits of mantissa or more) is the reference: its error is far
    // below half an ulp of a float.
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no wide long double";
    std::mt19937 bits(68);
    std::uniform_real_distribution<float> angle(-1.5707f, 1.5707f);
    for (int i = 0; i < 200000; ++i) {
        const float x = angle(bits);
        ASSERT_EQ(PortableTan(x), static_cast<float>(std::tan(static_cast<long double>(x)))) << x;
    }
    // A period away, as a reduction must.
    for (float x : {3.5f, -4.25f, 10.0f})
        EXPECT_EQ(PortableTan(x), static_cast<float>(std::tan(static_cast<long double>(x)))) << x;
}
