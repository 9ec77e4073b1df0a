// The names of the per-engine tuning values, each beside the value it sets.
#include "game/automation/TuningValues.h"

#include <array>
#include <utility>

#include "game/rules/GameConstants.h"

namespace game {

namespace {

using Tunable = platform::PerEngine<float>;

// Ties each tunable's name to the address of its per-engine value, in one table built on first use
// and shared by both functions below. Setting a value writes through the stored address into the
// running engine's copy, and the list of names is taken from the same table, so the two cannot
// disagree.
const std::array<std::pair<std::string_view, Tunable*>, 8>& Table() {
    static const std::array<std::pair<std::string_view, Tunable*>, 8> table{{
        {"FORWARD_FORCE_STRENGTH_FOR_CUBE", &GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE},
        {"UP_FORCE_STRENGTH_FOR_CUBE", &GameConstants::UP_FORCE_STRENGTH_FOR_CUBE},
        {"PUSH_FORCE_STRENGTH_FOR_CUBE", &GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE},
        {"TIME_TO_PUSH", &GameConstants::TIME_TO_PUSH},
        {"PERCENET_TO_HEAVY_LEVEL_1", &GameConstants::PERCENET_TO_HEAVY_LEVEL_1},
        {"PERCENET_TO_HEAVY_LEVEL_2", &GameConstants::PERCENET_TO_HEAVY_LEVEL_2},
        {"PERCENET_TO_HEAVY_LEVEL_3", &GameConstants::PERCENET_TO_HEAVY_LEVEL_3},
        {"PERCENET_TO_HEAVY_LEVEL_4", &GameConstants::PERCENET_TO_HEAVY_LEVEL_4},
    }};
    return table;
}

}  // namespace

bool SetTuningValue(std::string_view name, float value) {
    for (const auto& [n, tunable] : Table()) {
        // The match is exact, case and spelling included. A name that matches nothing leaves every
        // value as it was.
        if (n != name) continue;
        *tunable = value;
        return true;
    }
    return false;
}

std::span<const std::string_view> TuningValueNames() {
    // Static because the returned span only points at this array; a local one would be gone on
    // return. Its size must equal the table's.
    static const auto names = [] {
        std::array<std::string_view, 8> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = Table()[i].first;
        return out;
    }();
    return names;
}

}  // namespace game
