// The arithmetic of score, bests and coin totals, apart from the labels that show them.
#pragma once

#include <optional>

#include "game/rules/GameConstants.h"

namespace game::scoring {

/// Score, waves and coins are 32-bit in the store; a long game or a restored board of huge cubes
/// stops at the top (or the bottom) instead of wrapping.
int SaturatingAdd(int a, int b);

/// Where a mode keeps its best score and how its best line reads.
struct BestLine {
    const char* key;
    const char* label;
};
/// None for a mode number the game does not know (a stored value is read as it is).
std::optional<BestLine> BestLineOf(GameConstants::GAME_MODE mode);

/// Keeps `score` as the best of `mode` when it beats the stored best, and returns the best now
/// stored: higher than `score` when a better one was stored meanwhile, which is never written
/// over. None when the score does not beat the best (nothing is written).
std::optional<int> KeepBest(GameConstants::GAME_MODE mode, int score);

}  // namespace game::scoring
