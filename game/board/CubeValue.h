// Arithmetic on cube values that never overflows: a restored board may hold any 32-bit number.
#pragma once

#include <cstdint>
#include <limits>

namespace game {

/// The highest value a cube can reach by merging; reaching it ends the game.
inline constexpr std::int32_t CUBE_VALUE_MAX = 1073741824;

/// The value of a cube after one merge: twice `value`, held at CUBE_VALUE_MAX from there up
/// and at the lowest 32-bit number below.
constexpr std::int32_t DoubleCubeValue(std::int32_t value) {
    if (value >= CUBE_VALUE_MAX) return CUBE_VALUE_MAX;
    constexpr std::int32_t LOW = std::numeric_limits<std::int32_t>::min();
    if (value < LOW / 2) return LOW;
    return value * 2;
}

}  // namespace game
