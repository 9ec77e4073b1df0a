// The gameplay side of the scene "Main": managers, HUD and the game-over panel.
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

struct FieldParts;

/// Object names of the HUD and panel controls, for whoever clicks them by name.
namespace hud {
inline constexpr const char* RESTART_BUTTON = "RestartButton";
inline constexpr const char* NEW_FIELD_BUTTON = "NewFieldButton";
/// The home control on the game-over panel.
inline constexpr const char* HOME_BUTTON = "HomeButton";
/// The home control at the top left of the HUD, usable during play.
inline constexpr const char* HUD_HOME_BUTTON = "HudHomeButton";
inline constexpr const char* QUIT_BUTTON = "QuitButton";
/// Opens the power-up store during play.
inline constexpr const char* HUD_STORE_BUTTON = "HudStoreButton";
inline constexpr const char* BOMB_BUTTON = "BombButton";
inline constexpr const char* HEART_BUTTON = "HeartButton";
inline constexpr const char* TORNADO_BUTTON = "TornadoButton";
}  // namespace hud

/// Creates the managers of the game flow, spawning, score and timer (and the behaviours they
/// call), the HUD and the game-over panel, and wires their scene-set fields to `parts`. Called by
/// the field builder while "Main" is being built, after the field, camera and pool exist.
void BuildGameplay(platform::Scene& scene, const FieldParts& parts);

}  // namespace scenes
