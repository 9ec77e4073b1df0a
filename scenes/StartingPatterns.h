// The starting patterns of the gameplay scene, made from their packaged description.
#pragma once

#include <string_view>

namespace platform {
class Scene;
}

namespace game {
class PatternManager;
}

namespace scenes {

/// The resource the patterns are read from: a JSON object whose "patterns" array holds
/// {"name", "time", "ease", "points":[{"value", "x", "z"}]}, each point a cube resting on the
/// floor at field (x, z).
inline constexpr std::string_view PATTERNS_RESOURCE = "Patterns/Patterns";

/// Makes one inactive object per pattern (with a child node per resting place) and hands them
/// to `manager`. A pattern or point that cannot be read is logged and left out, so a damaged
/// file costs only what is damaged.
void BuildStartingPatterns(platform::Scene& scene, game::PatternManager& manager);
/// The same from a description's text; `source` names it in log lines.
void BuildStartingPatterns(platform::Scene& scene, game::PatternManager& manager,
                           std::string_view text, std::string_view source);

}  // namespace scenes
