// Draw conventions of the random source, and the local calendar.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"

using namespace platform;

// Checks seeded random draws against their documented bounds, then calendar values by parsing,
// formatting and converting them. The random tests draw many times, because a wrong bound shows
// only once some draw lands on it. The calendar tests go from text to a date, to seconds and back,
// and then tie such a date to game time.
TEST(RandomSource, IntegerDrawsExcludeTheUpperEndUnlessInclusive) {
    RandomSource r(7);
    std::set<int> seen, seenInclusive;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(r.Range(0, 3));
        seenInclusive.insert(r.RangeInclusive(0, 3));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(seenInclusive, (std::set<int>{0, 1, 2, 3}));
    // An empty or reversed range gives back its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomSource, ExtremeBoundsStayInRange) {
    RandomSource r(3);
    for (int i = 0; i < 200; ++i) {
        // This span holds 2^32 values, one more than a 32-bit unsigned width can count. Any int is
        // in range, so the draw itself is the test.
        int a = r.RangeInclusive(INT_MIN, INT_MAX);
        (void)a;
        int b = r.RangeInclusive(INT_MAX - 1, INT_MAX);
        EXPECT_GE(b, INT_MAX - 1);
        int c = r.Range(INT_MIN, INT_MIN + 2);
        EXPECT_LE(c, INT_MIN + 1);
    }
}

TEST(RandomSource, FloatDrawsIncludeBothEndsAndSeedsRepeat) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        float x = a.Range(0.5f, 1.0f);
        EXPECT_GE(x, 0.5f);
        EXPECT_LE(x, 1.0f);
        // Equal seeds match only while both sources are drawn from in step.
        EXPECT_EQ(x, b.Range(0.5f, 1.0f));
    }
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

TEST(LocalDateTime, WeekdayFromSundayAndIsoRoundTrip) {
    struct Case {
        const char* iso;
        int weekday;
    } cases[] = {{"2027-01-01T12:00:00", 5},
                 {"2027-01-03T00:00:00", 0},
                 {"2024-02-29T23:59:59", 4},
                 {"1970-01-01T00:00:00", 4}};
    for (const auto& c : cases) {
        auto t = LocalDateTime::ParseIso(c.iso);
        ASSERT_TRUE(t) << c.iso;
        EXPECT_EQ(t->weekday, c.weekday) << c.iso;
        EXPECT_EQ(t->ToIso(), c.iso);
        EXPECT_EQ(LocalDateTime::FromSeconds(t->ToSeconds()).ToIso(), c.iso);
    }
    EXPECT_FALSE(LocalDateTime::ParseIso("2027-13-01T00:00:00"));
    EXPECT_FALSE(LocalDateTime::ParseIso("yesterday"));
}

TEST(LocalClock, FixedStartAdvancesWithGameTime) {
    LocalClock clock;
    clock.UseFixed(*LocalDateTime::ParseIso("2027-01-01T23:59:30"), 10.0);
    EXPECT_EQ(clock.Now(10.0).ToIso(), "2027-01-01T23:59:30");
    // Game time 10 stands for 23:59:30, so 45 is 35 seconds later: 00:00:05 on the next day, and
    // weekday 5 becomes 6.
    EXPECT_EQ(clock.Now(45.0).ToIso(), "2027-01-02T00:00:05");
    EXPECT_EQ(clock.Now(45.0).weekday, 6);
}
