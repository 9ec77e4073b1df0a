// What a contact between two cubes means, decided from the two cubes' kinds and values alone.
#pragma once

#include "game/board/Cube.h"

namespace game {

/// What one cube of a touching pair does to the other, seen from the first cube's handler.
enum class ContactRule {
    /// Nothing: different values, a heavy cube touched by anything but the thrown cube, ...
    NONE,
    /// Equal numbered cubes: the first leaves the board, the other doubles.
    MERGE,
    /// A bomb: it and the cube it hit leave the board.
    BOMB,
    /// A heart on a cube that is not heavy: the heart leaves the board, the cube doubles.
    HEART,
    /// A heart on a heavy cube: the heart is used up and takes one hit off the heavy cube.
    HEART_ON_HEAVY,
    /// A tornado: it leaves the board and lifts the cubes around it.
    TORNADO,
    /// A heavy cube hit by the thrown cube: one hit off, broken when none is left.
    HEAVY_HIT,
};

/// The kind and value of one cube of a pair.
struct CubeFacts {
    Cube::Type type = Cube::Type::NORMAL;
    int value = 0;
};

ContactRule DecideContact(CubeFacts self, CubeFacts other);

/// A heavy cube with `hitsLeft` breaks.
constexpr bool HeavyBreaks(int hitsLeft) {
    return hitsLeft < 1;
}

}  // namespace game
