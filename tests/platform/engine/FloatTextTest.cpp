// Floats as text: std::to_chars's layout, bit-exact round trips and std::from_chars's refusals.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <version>

#include "platform/engine/FloatText.h"

using platform::FloatText;

namespace {

// The caller names Float itself, since it can't be deduced from the text. The choice of parser is
// made at compile time, so shared checks can be written once for both widths.
template <typename Float>
std::optional<Float> Parse(std::string_view text) {
    if constexpr (std::is_same_v<Float, float>)
        return FloatText::ParseFloat(text);
    else
        return FloatText::ParseDouble(text);
}

/// Same bits, so -0 is not 0 and a NaN equals itself.
template <typename Float>
bool SameBits(Float a, Float b) {
    using Bits = std::conditional_t<std::is_same_v<Float, float>, std::uint32_t, std::uint64_t>;
    // bit_cast compiles only between types of equal size, which is why Bits follows the width of
    // Float.
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// Writes the value, parses the text and compares bits. Callers leave NaN out, because a text such
// as "nan" doesn't carry the payload bits that SameBits would compare.
template <typename Float>
void ExpectRoundTrip(Float value) {
    const std::string text = FloatText::Write(value);
    const std::optional<Float> read = Parse<Float>(text);
    // Stops before the empty optional would be dereferenced below. ASSERT returns from this helper
    // only, so the calling test runs on unless it asks HasFailure.
    ASSERT_TRUE(read) << text;
    EXPECT_TRUE(SameBits(*read, value)) << text << " read back as " << FloatText::Write(*read);
}

}  // namespace

TEST(FloatText, WritesTheFewestDigitsInToCharsLayout) {
    // Plain notation wins when it is no longer than exponent notation. 0.001 and 1e-03 both take
    // five characters, so it stays plain; 0.0001 takes six against five for 1e-04, so it switches.
    // 1.5e-4 ties at seven and stays plain. Large whole numbers in plain form show their exact
    // value: 1.2345679e+08 would be enough to read 123456792 back, but the plain text is shorter
    // and ends in 792.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {-1.5f, "-1.5"},
        {30.0f, "30"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.70710677f, "0.70710677"},
        {1e-7f, "1e-07"},
        {0.001f, "0.001"},
        {1e-4f, "1e-04"},
        {1.5e-4f, "0.00015"},
        {1e10f, "1e+10"},
        {1e9f, "1e+09"},
        {100.0f, "100"},
        {123456792.0f, "123456792"},
        {4294967296.0f, "4294967296"},
        {16777216.0f, "16777216"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (auto [value, text] : floats) {
        EXPECT_EQ(FloatText::Write(value), text) << text;
        // Both writers are held to the same table, so a change to one that alters its layout shows
        // up here.
        EXPECT_EQ(FloatText::WriteLaidOut(value), text) << text;
    }

    // 9007199254740993 is 2^53 + 1, halfway between two doubles; the literal itself rounds to the
    // even neighbour, so the expected text ends in 992.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},
        {9007199254740993.0, "9007199254740992"},
        {1e-5, "1e-05"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-0.0, "-0"},
        {1e100, "1e+100"},
    };
    for (auto [value, text] : doubles) {
        EXPECT_EQ(FloatText::Write(value), text) << text;
        EXPECT_EQ(FloatText::WriteLaidOut(value), text) << text;
    }
}

TEST(FloatText, EveryFloatAndDoubleReadsBackAsTheSameBits) {
    // The nextafter entry is the largest denormal, one step below the smallest normal float, where
    // the exponent field changes to zero. 16777217 is 2^24 + 1, which a float can't hold, so the
    // value tested is 16777216.
    const float floats[] = {0.1f,
                            1e-45f,
                            3.4028235e38f,
                            -0.0f,
                            0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::nextafter(std::numeric_limits<float>::min(), 0.0f),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::epsilon(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f,
                            123456792.0f,
                            0.70710677f};
    for (float f : floats) ExpectRoundTrip(f);
    const double doubles[] = {0.1,
                              5e-324,
                              -0.0,
                              std::numeric_limits<double>::min(),
                              std::nextafter(std::numeric_limits<double>::min(), 0.0),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              1e23,
                              9007199254740993.0,
                              std::numeric_limits<double>::infinity()};
    for (double d : doubles) ExpectRoundTrip(d);

    // Random bit patterns cover every exponent, denormals among them.
    std::mt19937_64 bits(20270106);
    for (int i = 0; i < 200000; ++i) {
        // The cast keeps the low 32 bits of a 64-bit draw. A float's exponent field is zero in
        // about one pattern of 256, so 200000 draws give some 780 denormals or zeros; for doubles
        // it is one in 2048, or about 98.
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        const auto d = std::bit_cast<double>(bits());
        if (!std::isnan(f)) ExpectRoundTrip(f);
        if (!std::isnan(d)) ExpectRoundTrip(d);
        // Ends the test at the first bad value, since the helper's ASSERT can't do so and the loop
        // could otherwise report hundreds of thousands of failures.
        if (HasFailure()) return;
    }
}

TEST(FloatText, ReadsAsFromCharsDoes) {
    // The smallest float is about 1.401e-45 and half of it about 7.006e-46, so 7.1e-46 rounds up
    // to it. 3.4028235677973366e38 lies just under the halfway point above the largest float and
    // rounds down to it. 0e999 is a plain zero, however large its exponent.
    const std::pair<const char*, float> taken[] = {
        {"0.25", 0.25f},
        {"1", 1.0f},
        {"-0", -0.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1E5", 1e5f},
        {"1.5e+3", 1500.0f},
        {"00012", 12.0f},
        {"1e-45", 1e-45f},
        {"7.1e-46", 1e-45f},
        {"0e999", 0.0f},
        {"0.1", 0.1f},
        {"3.4028235677973366e38", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-Infinity", -std::numeric_limits<float>::infinity()},
    };
    for (auto [text, value] : taken) {
        auto read = FloatText::ParseFloat(text);
        ASSERT_TRUE(read) << text;
        // Compared by bits so that "-0" has to keep its sign.
        EXPECT_TRUE(SameBits(*read, value)) << text;
    }
    auto nan = FloatText::ParseFloat("nan");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(FloatText, RefusesWhatFromCharsRefuses) {
    // The whole text must be a number: "1e" and "0x10" begin with one but leave characters over. A
    // plus sign is refused in front, though an exponent may have one. Out-of-range values are
    // refused too, not turned into infinity or zero: 3.4028236e38 is past the rounding limit of
    // the largest float, and 7e-46 is just under half the smallest.
    const char* refused[] = {
        "",      " 1",           "1 ",    "+1",    "+0.5",  "-",       ".",    "e5",
        "1e",    "1e+",          "0x10",  "1_0",   "0.5x",  "1,5",     "1e39", "1e400",
        "-1e39", "3.4028236e38", "1e-46", "7e-46", "1e-50", "infinit", "nanx", "--1",
    };
    for (const char* text : refused) {
        EXPECT_EQ(FloatText::ParseFloat(text), std::nullopt) << '"' << text << '"';
    }
    EXPECT_EQ(FloatText::ParseDouble("1e309"), std::nullopt);
    EXPECT_EQ(FloatText::ParseDouble("1e-400"), std::nullopt);
    // The limits belong to the type: the same text is refused as a float above.
    EXPECT_EQ(FloatText::ParseDouble("1e39"), 1e39);
    EXPECT_EQ(FloatText::ParseDouble("4.9e-324"), std::numeric_limits<double>::denorm_min());
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has floating-point charconv, FloatText matches it text for text, and
// so does the layout the browser's library writes with, so the board file reads the same
// whichever library wrote it.
namespace {
template <typename Float>
std::string ToChars(Float value) {
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308,
    // so the buffer has ample room.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the string is built from the range it filled.
    return std::string(buffer, end);
}
}  // namespace

TEST(FloatText, WritesWhatThisLibrarysToCharsWrites) {
    std::mt19937_64 bits(6);
    for (int i = 0; i < 200000; ++i) {
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        const auto d = std::bit_cast<double>(bits());
        // NaN patterns stay in here, unlike in the round trips, because texts are compared and not
        // bits.
        ASSERT_EQ(FloatText::Write(f), ToChars(f));
        ASSERT_EQ(FloatText::WriteLaidOut(f), ToChars(f));
        ASSERT_EQ(FloatText::Write(d), ToChars(d));
        ASSERT_EQ(FloatText::WriteLaidOut(d), ToChars(d));
    }
    // Whole numbers and the powers of ten, where plain and exponent notation trade places.
    for (int e = -50; e <= 50; ++e) {
        for (double m : {1.0, 1.5, 9.999999, 1.2345678, 9.5}) {
            const double d = m * std::pow(10.0, e);
            ASSERT_EQ(FloatText::Write(d), ToChars(d)) << d;
            ASSERT_EQ(FloatText::WriteLaidOut(d), ToChars(d)) << d;
            const auto f = static_cast<float>(d);
            ASSERT_EQ(FloatText::Write(f), ToChars(f)) << d;
            ASSERT_EQ(FloatText::WriteLaidOut(f), ToChars(f)) << d;
            // One step towards zero from a round value usually needs many more digits: 1 becomes
            // 0.99999994 as a float, which tests the choice of notation with long digit strings as
            // well.
            ASSERT_EQ(FloatText::Write(std::nextafter(f, 0.0f)), ToChars(std::nextafter(f, 0.0f)));
            ASSERT_EQ(FloatText::WriteLaidOut(std::nextafter(f, 0.0f)),
                      ToChars(std::nextafter(f, 0.0f)));
            ASSERT_EQ(FloatText::Write(std::nextafter(d, 0.0)), ToChars(std::nextafter(d, 0.0)));
            ASSERT_EQ(FloatText::WriteLaidOut(std::nextafter(d, 0.0)),
                      ToChars(std::nextafter(d, 0.0)));
        }
    }
    // n runs 1, 4, 13, 40 and on to about 2.0e18. The next value, about 6.1e18, still fits in 64
    // bits and ends the loop. Past 2^24 for floats and 2^53 for doubles the casts may round.
    for (std::int64_t n = 1; n < (std::int64_t{1} << 62); n = n * 3 + 1) {
        ASSERT_EQ(FloatText::Write(static_cast<float>(n)), ToChars(static_cast<float>(n)));
        ASSERT_EQ(FloatText::WriteLaidOut(static_cast<float>(n)), ToChars(static_cast<float>(n)));
        ASSERT_EQ(FloatText::Write(static_cast<double>(n)), ToChars(static_cast<double>(n)));
        ASSERT_EQ(FloatText::WriteLaidOut(static_cast<double>(n)), ToChars(static_cast<double>(n)));
    }
}

TEST(FloatText, ReadsWhatThisLibrarysFromCharsReads) {
    // No results are listed; the library's own answer decides for each text, including forms such
    // as "nan(12)".
    const char* texts[] = {"0.25",
                           "1e39",
                           "1e-46",
                           "7e-46",
                           "7.1e-46",
                           "+1",
                           " 1",
                           "nan",
                           "inf",
                           "-inf",
                           "1e",
                           "0x10",
                           ".5",
                           "5.",
                           "1e400",
                           "-0",
                           "",
                           "-",
                           "INF",
                           "1_0",
                           "0e999",
                           "3.4028236e38",
                           "3.4028235677973366e38",
                           "nan(12)"};
    for (const char* text : texts) {
        const std::string_view s(text);
        float value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // from_chars accepts a valid prefix and reports where it stopped, while ParseFloat takes
        // all or nothing. For "1e" it succeeds but stops after the 1, so the text counts as
        // refused.
        const bool taken = ec == std::errc() && end == s.data() + s.size();
        const auto ours = FloatText::ParseFloat(s);
        // Has to come before the dereference below: once both agree, taken means that ours holds a
        // value.
        ASSERT_EQ(ours.has_value(), taken) << '"' << text << '"';
        if (taken) {
            // When the library reads a NaN, it is enough that both took the text, since the
            // payload bits may differ.
            EXPECT_TRUE(SameBits(*ours, value) || std::isnan(value)) << text;
        }
    }
}
#endif
