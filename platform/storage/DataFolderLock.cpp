// The data folder's lock: flock on a file in the folder.
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace platform {

namespace {

long ReadHolder(int fd) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    return pid > 0 ? pid : 0;
}

// What stands where the lock file `path` should be, when the lock file cannot be opened though
// `folder` can be written; empty when nothing is there or the folder takes no writes anyway.
[[maybe_unused]] std::optional<std::string> InTheWay(const std::string& path,
                                                     const std::string& folder) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || access(folder.c_str(), W_OK | X_OK) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode)) return "is a link";
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (st.st_uid != geteuid()) return "is another user's";
    return "cannot be written";
}

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::string& dataDir) {
    DataFolderLock lock;
    lock.folder_ = dataDir;
    const std::string folder = dataDir.empty() ? std::string(".") : dataDir;
    const std::string path = folder + "/" + FILE_NAME;
    // Not through a link: the lock belongs in this folder, and a link could point the write of
    // the process id at any file.
    lock.fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock.fd_ < 0) {
        const int error = errno;
#if !defined(__EMSCRIPTEN__)
        // Something in the lock's place that cannot be used would let every copy play the
        // folder; only a folder that takes no file at all is played without a lock.
        if (std::optional<std::string> what = InTheWay(path, folder)) {
            lock.outcome_ = Outcome::Blocked;
            lock.why_ = "cannot lock the data folder '" + dataDir + "': its lock file " + path +
                        " " + *what + " (" + std::strerror(error) +
                        "); remove it if no copy of the game is running, or give this copy its "
                        "own folder with --data-dir";
            return lock;
        }
#endif
        lock.why_ = "cannot open " + path + ": " + std::strerror(error);
        Log::Error("Data folder: playing on without its lock: " + lock.why_);
        return lock;
    }
    // flock, not fcntl: an fcntl lock belongs to the process and is dropped when any of its
    // descriptors of the file closes; flock belongs to this descriptor alone.
    if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            lock.outcome_ = Outcome::Busy;
            lock.holder_ = ReadHolder(lock.fd_);
        } else {
            lock.why_ = "cannot lock " + path + ": " + std::strerror(error);
            Log::Error("Data folder: playing on without its lock: " + lock.why_);
        }
        close(lock.fd_);
        lock.fd_ = -1;
        return lock;
    }
    lock.outcome_ = Outcome::Held;
    // Only for the message a second copy gives; the lock itself is what counts.
    std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(lock.fd_, 0) == 0) {
        [[maybe_unused]] ssize_t n = pwrite(lock.fd_, pid.data(), pid.size(), 0);
    }
    return lock;
}

std::string DataFolderLock::Describe() const {
    switch (outcome_) {
        case Outcome::Held:
            return "the data folder '" + folder_ + "' is this game's";
        case Outcome::Busy:
            return "another copy of the game is using the data folder '" + folder_ + "'" +
                   (holder_ ? " (process " + std::to_string(holder_) + ")" : std::string()) +
                   "; close it first, or give this one its own with --data-dir";
        case Outcome::Blocked:
        case Outcome::Unavailable:
            break;
    }
    return why_;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      holder_(other.holder_),
      folder_(std::move(other.folder_)),
      why_(std::move(other.why_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        holder_ = other.holder_;
        folder_ = std::move(other.folder_);
        why_ = std::move(other.why_);
    }
    return *this;
}

// Closing the descriptor releases the lock; the file stays, harmless, for the next start.
DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace platform
