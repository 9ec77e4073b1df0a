// The tournament's icon, timer and panel, for every scene that shows the tournament.
#pragma once

#include "platform/engine/Math.h"

namespace platform {
class Scene;
}

namespace game {
class TournamentManager;
}

namespace scenes {

/// Object names of the tournament's controls, for whoever clicks them by name.
namespace tournament {
inline constexpr const char* ICON = "TournamentIcon";
inline constexpr const char* TIMER = "TournamentTimer";
inline constexpr const char* PANEL = "TournamentPanel";
inline constexpr const char* DESCRIPTION = "TournamentDescription";
inline constexpr const char* START_BUTTON = "TournamentStartButton";
inline constexpr const char* CLOSE_BUTTON = "TournamentCloseButton";
inline constexpr const char* FINISH_BUTTON = "TournamentFinishButton";
}  // namespace tournament

/// Creates the tournament behaviour with its icon (placed at `anchor`/`pivot`/`position` on the
/// screen, reference pixels), its count-down label under the icon and its panel, and wires them:
/// the icon fills and opens the panel, the join button joins, the close and finish buttons
/// collect a waiting reward and close the panel.
game::TournamentManager& BuildTournament(platform::Scene& scene, platform::Vec2 anchor,
                                         platform::Vec2 pivot, platform::Vec2 position);

}  // namespace scenes
