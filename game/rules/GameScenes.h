// Names of the scenes that are loaded by name.
#pragma once

namespace game {

class GameScenes {
public:
    /// Kept for the legacy home screen; nothing loads it.
    static constexpr const char* MAIN_SCENE_NAME = "home";
    /// The legacy gameplay scene, reached from the legacy home screen's start button.
    static constexpr const char* GAMEPLAY_SCENE_NAME = "zentrik";
    static constexpr const char* GAMEPLAY_SCENE_MAIN = "Main";
    static constexpr const char* MAIN_SCENE_START = "Start";
    static constexpr const char* SPLASH = "Splash";
    static constexpr const char* SKINS = "Skins";
};

}  // namespace game
