// The scenes the program can load, by name.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace scenes {

/// What the command line tells the scenes.
struct SceneSettings {
    /// Shows the tuning panel's opening button in the gameplay scene.
    bool developer = false;
};

/// Registers every scene the game has with the engine.
void RegisterScenes(platform::Engine& engine, const SceneSettings& settings);
/// The scene a launch opens: the splash scene when there is one, else the gameplay scene.
std::string FirstScene(const platform::Engine& engine);
/// The settings given to RegisterScenes of the running engine (defaults when none were given).
const SceneSettings& Settings();

}  // namespace scenes
