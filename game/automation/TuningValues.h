// The game's tunable numbers by name, for runs that try other values (the balancing simulator).
#pragma once

#include <span>
#include <string_view>

namespace game {

/// Sets the running engine's copy of the tuning value or heavy-cube odds named `name` (the names
/// of GameConstants: FORWARD_FORCE_STRENGTH_FOR_CUBE, UP_FORCE_STRENGTH_FOR_CUBE,
/// PUSH_FORCE_STRENGTH_FOR_CUBE, TIME_TO_PUSH, PERCENET_TO_HEAVY_LEVEL_1 to _4). False for a
/// name that is none of them. Needs an engine on this thread.
bool SetTuningValue(std::string_view name, float value);

/// Every name SetTuningValue takes, in the order above.
std::span<const std::string_view> TuningValueNames();

}  // namespace game
