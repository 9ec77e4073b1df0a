// Floating-point numbers as text, the same on every standard library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Writes and reads floats and doubles as std::to_chars and std::from_chars do, through fmt and
/// fast_float, so that a standard library without floating-point charconv (libc++ 13, which the
/// browser build uses) writes the same text and every written value reads back as the same bits.
class FloatText {
public:
    /// The fewest digits that read back as `value`, laid out as std::to_chars(first, last, value)
    /// lays them out: plain (0.001, 123456792, whole numbers exactly) or with an exponent
    /// (1e-04, 1e+10), whichever is shorter, plain on a tie; "inf", "-inf", "nan", "-nan".
    static std::string Write(float value);
    static std::string Write(double value);
    /// Write's text from fmt's shortest digits laid out again, which is how Write works where the
    /// standard library has no floating-point to_chars (the browser's); elsewhere Write is
    /// to_chars itself, and this is kept for the tests to check against it.
    static std::string WriteLaidOut(float value);
    static std::string WriteLaidOut(double value);

    /// The value of the whole of `text`, read as std::from_chars reads it: an optional '-', digits
    /// with an optional point and exponent, or "inf", "infinity", "nan" in any case. Empty for
    /// anything else (a blank, a '+', a hexadecimal form, any character after the number) and
    /// for a number out of the type's range (one that would round to infinity, or a nonzero one
    /// that would round to zero).
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace platform
