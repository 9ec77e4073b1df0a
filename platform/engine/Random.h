// The seeded random source and the draw conventions the game relies on.
#pragma once

#include <cstdint>

namespace platform {

/// A reproducible stream of draws (Mersenne twister). The engine owns one, seeded from --seed;
/// `Random` reaches it from anywhere.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t Next();
    /// Integer in [a, b): b excluded. Returns a when b <= a.
    int Range(int a, int b);
    /// Integer in [a, b], both included.
    int RangeInclusive(int a, int b);
    /// Float in [a, b], both ends included.
    float Range(float a, float b);

private:
    std::uint32_t state_[624];
    int index_ = 624;
};

/// The engine's random source, as the game's code reads it.
class Random {
public:
    static int Range(int a, int b);
    static int RangeInclusive(int a, int b);
    static float Range(float a, float b);
    /// Float in [0, 1], both ends included.
    static float Value();
    static RandomSource& Source();
};

}  // namespace platform
