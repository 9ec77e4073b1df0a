// Data folder lookup and crash-safe whole-file writes (POSIX).
#include "platform/storage/Files.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

Files::WriteFault g_fault = Files::WriteFault::None;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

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
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is durable only once its folder's entry is on the disk; failing here does not undo
// the write, so it is not reported.
void SyncFolder(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> Files::DataFolder(const std::string& overrideDir) {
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
    if (char* base = SDL_GetBasePath()) {
        programFolder = base;
        SDL_free(base);
    } else if (!programPath.empty()) {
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
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cannot read " + path + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::Error("Cannot read " + path + ": " + ErrnoText(err));
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool Files::WriteTextAtomic(const std::string& path, std::string_view text, bool durableRename) {
    std::string pattern = path + ".tmp.XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": no temporary file beside it (" + ErrnoText(errno) +
                   ")");
        return false;
    }
    std::string tempPath(temp.data());
    auto fail = [&](const char* step, int err) {
        ::unlink(tempPath.c_str());
        Log::Error("Cannot write " + path + ": " + step + " failed (" + ErrnoText(err) +
                   "); its old content is kept");
        return false;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        return fail("writing", err);
    }
    if (g_fault == WriteFault::Sync || ::fsync(fd) != 0) {
        int err = g_fault == WriteFault::Sync ? EIO : errno;
        ::close(fd);
        return fail("flushing to disk", err);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (g_fault == WriteFault::Rename) return fail("renaming", EACCES);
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
    const std::size_t nameLength = prefix.size() + 6;
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int removed = 0;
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

void Files::InjectWriteFault(WriteFault fault) {
    g_fault = fault;
}

}  // namespace platform
