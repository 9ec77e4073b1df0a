// Where the game's files live, and whole-file reads and atomic whole-file writes.
#pragma once

#include <cstddef>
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

    /// The most ReadText reads unless told otherwise: far above any file the game reads (the
    /// largest packaged asset is a few kilobytes), so only a huge or endless file is refused.
    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{16} << 20;

    /// Why a read gave no text.
    enum class ReadFailure { None, Missing, NotAFile, TooLarge, Unreadable };
    struct ReadResult {
        /// The whole file; empty on failure.
        std::optional<std::string> text;
        ReadFailure failure = ReadFailure::None;
        /// What stopped the read, for the caller's own message ("a FIFO", "Permission denied").
        std::string why;
    };

    /// The whole file at `path`, if it is a regular file (a link to one is followed) of at most
    /// `maxBytes`. A device, FIFO, socket or folder is refused without being read, so an
    /// endless file or one with no writer cannot hold the game; a longer file is refused without
    /// its bytes being read, and never more than `maxBytes` + 1 bytes are held. A missing file is
    /// not logged; any other failure is, in one line naming the file (and the cap, when it is
    /// the size).
    [[nodiscard]] static ReadResult Read(const std::string& path,
                                         std::size_t maxBytes = MAX_TEXT_BYTES);

    /// Read's text alone.
    [[nodiscard]] static std::optional<std::string> ReadText(const std::string& path,
                                                             std::size_t maxBytes = MAX_TEXT_BYTES);

    /// Replaces the content of `path` whole: the text goes to a temporary file in the same
    /// folder, is flushed to the disk and renamed over `path`, so a reader or a crash sees the
    /// old content or the new, never part of either. On failure the old content stays, the
    /// temporary is removed, a line is logged and false is returned. Keeps the mode of a file it
    /// replaces; a new file is readable by its owner only. With `durableRename` the folder is
    /// flushed too, so the new name itself survives a power cut; without it a power cut may
    /// bring back the previous content, still whole. When `failure` is given, a failure's line
    /// is put there instead of the log, for a caller that saves often and logs a run of
    /// failures once.
    [[nodiscard]] static bool WriteTextAtomic(const std::string& path, std::string_view text,
                                              bool durableRename = true,
                                              std::string* failure = nullptr);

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

    /// Moves `path` aside as `path` + `suffix`, replacing nothing: the files kept aside before
    /// move on to `suffix`.1, `suffix`.2 ... up to `keep` files in all, the oldest dropped past
    /// that. The name it was kept under, or empty, with a log line, when it could not be moved
    /// (then `path` is where it was). A link is moved, not what it points to.
    [[nodiscard]] static std::optional<std::string> KeepAside(const std::string& path,
                                                              const std::string& suffix, int keep);

    /// The step at which atomic writes are made to fail, for tests of the failure path (a
    /// read-only folder does not stop a privileged user).
    enum class WriteFault { None, Write, Sync, Rename };
    /// Every later WriteTextAtomic fails at `fault` until this is called with None.
    static void InjectWriteFault(WriteFault fault);
    /// Every later Read of `path` fails to open it, as a file of another owner would (a file's
    /// mode does not stop a privileged user), until this is called with an empty path.
    static void InjectReadFault(const std::string& path);
};

}  // namespace platform
