// Data folder lookup and crash-safe whole-file writes (POSIX).
#include "platform/storage/Files.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Atomic: a test sets it on its own thread while a background writer reads it.
std::atomic<Files::WriteFault> g_fault{Files::WriteFault::None};
// Empty means no fault. Read compares it with its own path as plain text, so another spelling of
// the same file is not affected.
std::string g_readFault;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// A folder that is already there is no error to create_directories, so this can run on every
// start. The second check catches something else at that name, and the message then depends on
// whether the system gave a reason.
std::optional<std::string> MakeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("Cannot make the data folder " + dir + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way")));
        return std::nullopt;
    }
    return dir;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "another kind of file";
}

// A phrase without a subject, since Read puts it after "it is" both when the size is known
// beforehand and when the cap is passed while reading.
std::string TooLarge(std::size_t maxBytes) {
    return "more than the " + std::to_string(maxBytes) + " bytes such a file may hold";
}

// On false, errno holds the reason, for an injected fault too, so the caller must save it before
// any other call. Empty text writes nothing and succeeds.
bool WriteAll(int fd, std::string_view text) {
    if (g_fault == Files::WriteFault::Write) {
        errno = ENOSPC;
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes: if 4096 of 10000 go out, the next round starts
        // at byte 4096 with 5904 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is durable only once its folder's entry is on the disk; failing here does not undo
// the write, so it is not reported.
void SyncFolder(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> Files::DataFolder(const std::string& overrideDir) {
    // The first source that is set decides alone: if its folder cannot be made, the result is
    // empty and the next source is not tried.
    if (!overrideDir.empty()) return MakeFolder(overrideDir);
    // Relative values are to be ignored, as the XDG base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return MakeFolder(std::string(xdg) + "/mergelane");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return MakeFolder(std::string(home) + "/.local/share/mergelane");
    Log::Error("No data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
    return std::nullopt;
}

std::string Files::AssetsFolder(const std::string& programPath) {
    if (EngineContext::Current() && !EngineContext::Running().AssetsDir().empty())
        return EngineContext::Running().AssetsDir();
    std::error_code ec;
    std::string programFolder;
    // SDL's path ends with a separator and must be freed by the caller. The fallback adds its own
    // "/", so "assets" can be appended to either.
    if (char* base = SDL_GetBasePath()) {
        programFolder = base;
        SDL_free(base);
    } else if (!programPath.empty()) {
        // A relative program path is resolved against the current folder: "build/mergelane"
        // started from /src gives "/src/build/".
        programFolder = fs::absolute(fs::path(programPath), ec).parent_path().string() + "/";
    }
    if (!programFolder.empty()) {
        std::string beside = programFolder + "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    std::string installed = MERGELANE_INSTALL_ASSETS;
    if (fs::is_directory(installed, ec)) return installed;
    Log::Error("No packaged assets: neither beside the program nor at " + installed);
    return {};
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // With an error code nothing is thrown, and a path that cannot be looked at counts as not
    // there. Links are followed, so a dangling one does not exist either.
    return fs::exists(path, ec);
}

Files::ReadResult Files::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    auto fail = [&](ReadFailure failure, const std::string& why) {
        result.failure = failure;
        result.why = why;
        if (failure != ReadFailure::Missing) Log::Error("Cannot read " + path + ": " + why);
        return result;
    };
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device is no file
    // of the game's whatever it holds.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Saved at once, because later calls may change errno. Only ENOENT counts as missing,
        // which includes a dangling link; a path that runs through a plain file (ENOTDIR) is
        // unreadable and gets logged.
        const int err = errno;
        return fail(err == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable, ErrnoText(err));
    }
    if (!S_ISREG(info.st_mode))
        return fail(ReadFailure::NotAFile,
                    std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail(ReadFailure::TooLarge,
                    "it is " + std::to_string(info.st_size) + " bytes, " + TooLarge(maxBytes));
    // Comes after the checks above, so a missing file is still reported as missing while the fault
    // is set.
    if (!g_readFault.empty() && g_readFault == path)
        return fail(ReadFailure::Unreadable, ErrnoText(EACCES));
    // O_NONBLOCK: should a FIFO take the file's place after the look, the open does not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable, ErrnoText(err));
    }
    // This look is at the opened descriptor, not the name, so whatever was swapped in since the
    // first look is caught. It also refreshes the size used below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::NotAFile,
                    std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
    }
    // A file may grow while it is read, or say it is smaller than it is: one byte past the cap
    // is enough to tell.
    std::string text;
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
    char buffer[16384];
    while (text.size() <= maxBytes) {
        // With a cap of 20000 the first read asks for 16384 bytes and, if it gets them, the next
        // for 3617. A file of exactly 20000 then gets one more read of 1 byte, which returns 0 and
        // ends the loop; a longer one reaches 20001 and is refused.
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(ReadFailure::Unreadable, ErrnoText(err));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.size() > maxBytes) return fail(ReadFailure::TooLarge, "it is " + TooLarge(maxBytes));
    // Set only here, so a failure leaves it without a value, while an empty file gives an empty
    // string.
    result.text = std::move(text);
    return result;
}

std::optional<std::string> Files::ReadText(const std::string& path, std::size_t maxBytes) {
    return Read(path, maxBytes).text;
}

bool Files::WriteTextAtomic(const std::string& path, std::string_view text, bool durableRename,
                            std::string* failure) {
    // Returns false so that each failing step can return it directly. On success `failure` is left
    // as it was.
    auto report = [&](const std::string& line) {
        if (failure)
            *failure = line;
        else
            Log::Error(line);
        return false;
    };
    // The temporary sits beside the target because a rename cannot cross file systems.
    std::string pattern = path + ".tmp.XXXXXX";
    // mkstemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // NUL.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return report("Cannot write " + path + ": no temporary file beside it (" +
                      ErrnoText(errno) + ")");
    std::string tempPath(temp.data());
    // For steps after the temporary exists; the descriptor is closed by then. The error comes in
    // as a value because unlink may change errno.
    auto fail = [&](const char* step, int err) {
        ::unlink(tempPath.c_str());
        return report("Cannot write " + path + ": " + step + " failed (" + ErrnoText(err) +
                      "); its old content is kept");
    };

    struct stat old {};
    // mkstemp creates the file with mode 0600. The mask drops the file type and keeps the
    // permission bits: 0100644 becomes 0644.
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        return fail("writing", err);
    }
    // The flush must come before the rename, or a power cut could leave the new name on content
    // that never reached the disk.
    if (g_fault == WriteFault::Sync || ::fsync(fd) != 0) {
        // An injected fault skips fsync, so errno would say nothing about it.
        int err = g_fault == WriteFault::Sync ? EIO : errno;
        ::close(fd);
        return fail("flushing to disk", err);
    }
    // Some file systems report a failed write only at close, so this is checked while the old file
    // is still in place.
    if (::close(fd) != 0) return fail("closing", errno);
    if (g_fault == WriteFault::Rename) return fail("renaming", EACCES);
    // The first step that touches `path`; the rename swaps the files in one step.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail("renaming", errno);
    if (durableRename) SyncFolder(path);
    Persist();
    return true;
}

void Files::Persist() {
#if defined(__EMSCRIPTEN__)
    EM_ASM(if (Module.mergelaneSync) Module.mergelaneSync(););
#endif
}

int Files::RemoveUnfinishedWrites(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // mkstemp's six characters after the suffix WriteTextAtomic gives its temporaries.
    const std::string prefix = target.filename().string() + ".tmp.";
    // For "board.json" the prefix "board.json.tmp." has 15 characters, so only names of exactly 21
    // match.
    const std::size_t nameLength = prefix.size() + 6;
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int removed = 0;
    // An error, such as a folder that does not exist, ends the loop and leaves the count so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != nameLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " unfinished write" +
                  (removed == 1 ? "" : "s") + " of " + path);
    return removed;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    Log::Error("Cannot rename " + from + " to " + to + ": " + ErrnoText(errno));
    return false;
}

// With `keep` 3 and the first two names taken, slot is 2: .1 moves to .2, the plain suffix to .1,
// then `path` takes the plain suffix. The search stops at the first free name, so files after a
// gap stay where they are.
std::optional<std::string> Files::KeepAside(const std::string& path, const std::string& suffix,
                                            int keep) {
    const auto name = [&](int i) {
        return path + suffix + (i == 0 ? std::string() : "." + std::to_string(i));
    };
    // Anything at a name, even what cannot be looked at, holds it: nothing is moved over it.
    const auto taken = [](const std::string& p) {
        struct stat info {};
        // lstat does not follow links, so even a dangling one holds its name.
        return ::lstat(p.c_str(), &info) == 0 || errno != ENOENT;
    };
    // Zero or less would make the last slot negative.
    keep = std::max(keep, 1);
    int slot = 0;
    while (slot < keep && taken(name(slot))) ++slot;
    if (slot == keep) {
        slot = keep - 1;
        const std::string oldest = name(slot);
        // A folder is dropped only when empty: what a player keeps in one is not the game's.
        if (::unlink(oldest.c_str()) != 0 && ::rmdir(oldest.c_str()) != 0) {
            Log::Error("Cannot keep " + path + " aside: the oldest of the " + std::to_string(keep) +
                       " kept before, " + oldest + ", cannot be removed (" + ErrnoText(errno) +
                       ")");
            return std::nullopt;
        }
    }
    // Runs from the free slot down, so each file moves to a name that was just vacated. `path`
    // goes last and stays put if a move before it fails.
    for (int i = slot; i > 0; --i)
        if (!Rename(name(i - 1), name(i))) return std::nullopt;
    if (!Rename(path, name(0))) return std::nullopt;
    return name(0);
}

void Files::InjectWriteFault(WriteFault fault) {
    g_fault = fault;
}

void Files::InjectReadFault(const std::string& path) {
    g_readFault = path;
}

}  // namespace platform
