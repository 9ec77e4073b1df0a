// Where the game's files live, and whole-file reads and atomic whole-file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// File access for the game's own data. Failures are return values with a log line; nothing
/// throws.
class Files {
public:
    /// The folder of the preferences and the board file: `overrideDir` (from --data-dir) when
    /// given, else $XDG_DATA_HOME/mergelane when that variable holds an absolute path, else
    /// $HOME/.local/share/mergelane. Made, with its parents, when missing. Empty, with a log
    /// line, when no folder can be found or made.
    [[nodiscard]] static std::optional<std::string> DataFolder(const std::string& overrideDir = {});

    /// The packaged resources: the current engine's assets folder when it has one; else assets/
    /// beside the running program (a build tree; `programPath`, the program's argv[0], is asked
    /// only when the system cannot tell where the program is); else the installed copy. Empty,
    /// with a log line, when none exists.
    [[nodiscard]] static std::string AssetsFolder(const std::string& programPath = {});

    static bool Exists(const std::string& path);

    /// The whole file as text. Empty when it cannot be read; a missing file is not logged, any
    /// other failure is.
    [[nodiscard]] static std::optional<std::string> ReadText(const std::string& path);

    /// Replaces the content of `path` whole: the text goes to a temporary file in the same
    /// folder, is flushed to the disk and renamed over `path`, so a reader or a crash sees the
    /// old content or the new, never part of either. On failure the old content stays, the
    /// temporary is removed, a line is logged and false is returned. Keeps the mode of a file it
    /// replaces; a new file is readable by its owner only. With `durableRename` the folder is
    /// flushed too, so the new name itself survives a power cut; without it a power cut may
    /// bring back the previous content, still whole.
    [[nodiscard]] static bool WriteTextAtomic(const std::string& path, std::string_view text,
                                              bool durableRename = true);

    /// Removes the temporaries that WriteTextAtomic calls on `path` left behind when the process
    /// died mid-write (`path` itself is never touched); returns how many. Only safe while no
    /// other process writes `path`, which the data folder's lock ensures for the game's files.
    static int RemoveUnfinishedWrites(const std::string& path);

    /// Makes what was just written outlast the program. On a desktop a durable write already
    /// has; in a browser the data folder is a copy in memory that the page saves to the
    /// browser's storage when told, which this does (the page runs one save at a time and
    /// gathers the calls made meanwhile into the next).
    static void Persist();

    /// Renames a file, replacing `to`. False, with a log line, on failure.
    [[nodiscard]] static bool Rename(const std::string& from, const std::string& to);

    /// The step at which atomic writes are made to fail, for tests of the failure path (a
    /// read-only folder does not stop a privileged user).
    enum class WriteFault { None, Write, Sync, Rename };
    /// Every later WriteTextAtomic fails at `fault` until this is called with None.
    static void InjectWriteFault(WriteFault fault);
};

}  // namespace platform
