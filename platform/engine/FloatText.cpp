// Floats written with fmt's shortest digits in std::to_chars's layout, and read with fast_float.
#include "platform/engine/FloatText.h"

#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

/// A finite nonzero value as digits d1 d2 ... dn (no leading or trailing zero) times
/// 10^(exponent - n + 1): exponent is that of the first digit, as in d1.d2...dn e exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

/// Reads fmt's shortest text ("123.45", "0.0001", "10000000000", "1.5e-05", sign removed).
Decimal FromShortest(std::string_view text) {
    Decimal d;
    std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    if (e != std::string_view::npos) {
        // The exponent form has one digit before the point.
        // Integer from_chars is in every standard library; it takes no '+'.
        std::string_view power = text.substr(e + 1);
        if (!power.empty() && power.front() == '+') power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), d.exponent);
        d.digits = std::string(whole) + std::string(fraction);
    } else if (whole != "0") {
        d.exponent = static_cast<int>(whole.size()) - 1;
        d.digits = std::string(whole) + std::string(fraction);
    } else {
        std::size_t zeros = fraction.find_first_not_of('0');
        d.exponent = -static_cast<int>(zeros) - 1;
        d.digits = std::string(fraction.substr(zeros));
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

template <typename Float>
std::string WriteShortest(Float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";

    // fmt's "{}" has the shortest digits that read back as the value (Dragonbox), as
    // std::to_chars's (Ryu) are; only where it switches to an exponent differs (10000000000
    // against 1e+10), so the digits are taken from it and laid out again.
    // Into a buffer of its own, with the format read at compile time.
    char shortest[64];
    const auto written =
        fmt::format_to_n(shortest, sizeof shortest, FMT_COMPILE("{}"), std::fabs(value));
    const Decimal d = FromShortest(std::string_view(shortest, written.size));
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;

    const int exponentDigits = std::abs(e) >= 100 ? 3 : 2;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    int plainLength;
    if (e < 0)
        plainLength = 2 + (-e - 1) + n;
    else if (e < n - 1)
        plainLength = n + 1;
    else
        plainLength = e + 1;

    if (plainLength <= scientificLength) {
        if (e < 0)
            return sign + "0." + std::string(static_cast<std::size_t>(-e) - 1, '0') + d.digits;
        if (e < n - 1) {
            const auto whole = static_cast<std::size_t>(e) + 1;
            return sign + d.digits.substr(0, whole) + "." + d.digits.substr(whole);
        }
        // A whole number is written exactly, as printf's %.0f writes it: 123456792, not the
        // shortest digits padded with zeros (123456790).
        return sign + fmt::format(FMT_COMPILE("{:.0f}"), std::fabs(value));
    }
    std::string out = sign + d.digits.substr(0, 1);
    if (n > 1) out += "." + d.digits.substr(1);
    out += e < 0 ? "e-" : "e+";
    const std::string power = std::to_string(std::abs(e));
    if (power.size() < 2) out += '0';
    out += power;
    return out;
}

template <typename Float>
std::optional<Float> ParseWhole(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    Float value = 0;
    auto [end, error] = fast_float::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    // fast_float rounds an out-of-range number to infinity or zero without saying so, where
    // std::from_chars refuses it.
    std::string_view number = text.substr(text.front() == '-' ? 1 : 0);
    if (std::isinf(value) && number.front() != 'i' && number.front() != 'I') return std::nullopt;
    if (value == 0 && number.substr(0, number.find_first_of("eE")).find_first_of("123456789") !=
                          std::string_view::npos)
        return std::nullopt;
    return value;
}

}  // namespace

/// Write's text: the standard library's own where it has floating-point to_chars (the layout
/// Write promises, at a fraction of the cost: a board save writes hundreds), else laid out.
template <typename Float>
std::string Shortest(Float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) return std::string(buffer, end);
#endif
    return WriteShortest(value);
}

std::string FloatText::Write(float value) {
    return Shortest(value);
}

std::string FloatText::Write(double value) {
    return Shortest(value);
}

std::string FloatText::WriteLaidOut(float value) {
    return WriteShortest(value);
}

std::string FloatText::WriteLaidOut(double value) {
    return WriteShortest(value);
}

std::optional<float> FloatText::ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

std::optional<double> FloatText::ParseDouble(std::string_view text) {
    return ParseWhole<double>(text);
}

}  // namespace platform
