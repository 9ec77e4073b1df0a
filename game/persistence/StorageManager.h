// Keeps the board of a running game in the board file and brings it back at the next start.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

/// The board store of the running scene. Registers `instance` in its scene start (not at set-up),
/// which runs before the pattern manager's so a resume finds it.
class StorageManager : public platform::Behaviour {
public:
    static platform::Instance<StorageManager> instance;

    /// Held for the scene; nothing reads it.
    platform::ObjectRef<platform::SceneObject> spawnCube;

    static constexpr int EXECUTION_ORDER = -200;
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    static constexpr const char* FILE_NAME = "/CubeStorage.json";
    /// Appended to the board file's name for a file that could not be read as a board, kept
    /// for a bug report instead of being overwritten by the next save.
    static constexpr const char* BAD_SUFFIX = ".bad";

    void Start() override;

    /// Rewrites the board file with these cubes, in list order, atomically: a crash leaves the
    /// old board or the new one. A failed write is logged and play goes on.
    void SaveCubes(const std::vector<platform::ObjectRef<platform::SceneObject>>& cubes);
    /// Rebuilds the saved board, or starts a new one when there is none. A file that is not a
    /// board is moved aside (BAD_SUFFIX) and the game starts as with no file.
    void LoadCubes();
    /// Empties the board file: the next start builds a new board.
    void ClearJSON();

    /// The board file of this platform's folder.
    std::string FilePath() const;

private:
    void KeepAside(const std::string& path, const std::string& why);

    std::string URL_EDITOR;
    std::string URL_ANDROID;
};

}  // namespace game
