// Keeps the board of a running game in the board file and brings it back at the next start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"
#include "platform/storage/DurableWriter.h"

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
    /// for a bug report instead of being overwritten by the next save; the ones kept before
    /// move on to BAD_SUFFIX.1 and on, the last KEPT_BAD_FILES in all.
    static constexpr const char* BAD_SUFFIX = ".bad";
    static constexpr int KEPT_BAD_FILES = 5;
    /// The most of a board file that is read: a full board (200 records) is about 30 KB, so
    /// only a file that cannot be a board is refused.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;

    void Start() override;

    /// Rewrites the board file with these cubes, in list order, atomically: a crash leaves the
    /// old board or the new one. The records and the text are made here; the write to the disk
    /// goes on off the frame's thread, after every earlier save and clear. A failed write is
    /// logged at the next save (or FinishWrites), once until a save succeeds again, and play
    /// goes on.
    void SaveCubes(const std::vector<platform::ObjectRef<platform::SceneObject>>& cubes);
    /// Rebuilds the saved board, or starts a new one when there is none. A file that cannot be
    /// read or is not a board is moved aside (BAD_SUFFIX) and the game starts as with no file;
    /// when it cannot be moved, this scene's board is not saved, so the file stays as it is.
    void LoadCubes();
    /// Empties the board file: the next start builds a new board.
    void ClearJSON();
    /// Waits until every save and clear asked for is on the disk, and logs a failed one.
    void FinishWrites();
    void OnDestroy() override;

    /// The board file of this platform's folder.
    std::string FilePath() const;

    /// False once a board file that could not be used could not be moved aside either.
    bool Saving() const { return saving_; }

private:
    void KeepAside(const std::string& path, const std::string& why);
    void Write(std::string_view text, bool durableRename);
    /// Logs the first of a run of failed writes among those that ended.
    void ReportWrites();

    bool saving_ = true;
    /// Inside a run of failed saves, which is logged at its first.
    bool failing_ = false;

    std::string URL_EDITOR;
    std::string URL_ANDROID;

    platform::DurableWriter writer_;
};

}  // namespace game
