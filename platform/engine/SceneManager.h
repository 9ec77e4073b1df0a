// Scene changes of the running engine.
#pragma once

#include <string>

namespace platform {

/// Scene loading by name, as the game's code reads it.
class SceneManager {
public:
    /// Loads the scene at the end of the current frame.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace platform
