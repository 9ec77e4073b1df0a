// Score arithmetic and the bests in the preference store.
#include "game/rules/Scoring.h"

#include <cstdint>
#include <limits>

#include "game/rules/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace game::scoring {

using GAME_MODE = GameConstants::GAME_MODE;

int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::optional<BestLine> BestLineOf(GAME_MODE mode) {
    switch (mode) {
        case GAME_MODE::NORMAL:
            return BestLine{GamePrefs::HIGHSCORE, "Best: "};
        case GAME_MODE::ARCADE:
            return BestLine{GamePrefs::HIGHSCORE_ARCADE, "Best Arcade: "};
        case GAME_MODE::TOURNAMENT:
            return BestLine{GamePrefs::HIGHSCORE_TOURNAMENT, "Tournament: "};
    }
    return std::nullopt;
}

std::optional<int> KeepBest(GAME_MODE mode, int score) {
    const std::optional<BestLine> best = BestLineOf(mode);
    if (!best || score <= platform::PlayerPrefs::GetInt(best->key, 0)) return std::nullopt;
    // The store keeps the higher of the two, so a best set elsewhere is never written over.
    return platform::PlayerPrefs::RaiseInt(best->key, score);
}

}  // namespace game::scoring
