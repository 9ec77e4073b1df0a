// One running game per data folder.
#pragma once

#include <string>

namespace platform {

/// The claim of one process on a data folder: an advisory lock on a small file in it, held while
/// this object lives. The system drops the lock when the process ends however it ends, so a lock
/// file left behind by a crash never stops the next start.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "mergelane.lock";

    enum class Outcome {
        /// This process holds the folder.
        Held,
        /// Another running process holds it.
        Busy,
        /// The folder can be written but its lock file cannot be used: it is read-only, another
        /// user's, a link or a folder. The game must not start, or a second copy would start too
        /// and both would write the same files. Never in a browser, where the page holds its own
        /// lock.
        Blocked,
        /// No lock can be taken there (a folder that cannot be written, a file system without
        /// locks); the game goes on, as its preferences do without a writable file.
        Unavailable,
    };

    /// Tries once, without waiting.
    static DataFolderLock Acquire(const std::string& dataDir);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Outcome Result() const { return outcome_; }
    /// The process id the holder wrote into the file, when Busy and it could be read; else 0.
    long Holder() const { return holder_; }
    /// One line for the player: who holds the folder when Busy, what is in the lock's way when
    /// Blocked, why there is no lock when Unavailable (only that one is also logged by Acquire).
    std::string Describe() const;

private:
    DataFolderLock() = default;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    long holder_ = 0;
    std::string folder_;
    std::string why_;
};

}  // namespace platform
