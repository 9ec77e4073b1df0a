// Two copies of the real program on one data folder: the second refuses to start, and the first
// holding the folder, however it ends, never keeps a later start out. A lock file that cannot be
// used keeps every copy out; a folder that cannot be written is played without one.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/JsonValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using testing_support::RunProgram;
using testing_support::TempDir;

namespace {

/// A drive session left running: it holds its data folder until its input closes or it is
/// killed.
class RunningGame {
public:
    explicit RunningGame(const std::string& dataDir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        std::signal(SIGPIPE, SIG_IGN);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            std::string binary = MERGELANE_BINARY;
            std::vector<std::string> args = {binary, "--headless", "--drive", "--data-dir",
                                             dataDir};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~RunningGame() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }

    /// Sends one command and waits for its answer line.
    std::string Ask(const std::string& line) {
        std::string text = line + "\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
        std::string answer;
        char c;
        while (answer.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0 || read(out_, &c, 1) != 1) break;
            answer += c;
        }
        return answer;
    }

    /// Closes its input, as the end of a script does; returns the exit code.
    int End() {
        close(in_);
        in_ = -1;
        return Wait();
    }
    /// Ends it with no chance to clean up, as a crash or a power-off would.
    void Kill() {
        kill(pid_, SIGKILL);
        Wait();
    }

private:
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (in_ >= 0) close(in_);
        in_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/// Root opens any file for writing, so under root the program runs as this unprivileged user, to
/// meet a read-only file or another user's as a player does.
constexpr uid_t PLAYER = 65534;

bool Privileged() {
    return geteuid() == 0;
}

/// Makes a folder the player's own (under root; else it is the player's already).
bool GiveToPlayer(const std::string& path) {
    return !Privileged() || chown(path.c_str(), PLAYER, PLAYER) == 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The program as the player can run it. Under root it is a copy, with its assets, in a folder
/// anyone may enter: the build tree may lie below a folder only its owner can (a checkout in a
/// private temporary folder), and the player could not start the program there at all.
const std::string& PlayerProgram() {
    static TempDir folder;
    static const std::string program = [] {
        if (!Privileged()) return std::string(MERGELANE_BINARY);
        namespace fs = std::filesystem;
        const fs::path built = MERGELANE_BINARY;
        const fs::path copy = fs::path(folder.Path()) / built.filename();
        fs::copy_file(built, copy);
        fs::copy(built.parent_path() / "assets", fs::path(folder.Path()) / "assets",
                 fs::copy_options::recursive);
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        return copy.string();
    }();
    return program;
}

/// Runs the program as a player, with nothing on its input; its output goes to files in a folder
/// of its own, read once it has ended.
testing_support::ProgramResult RunAsPlayer(const std::vector<std::string>& args) {
    const std::string& program = PlayerProgram();
    TempDir output;
    const std::string out = output.File("out"), err = output.File("err");
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0) _exit(126);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        if (Privileged() &&
            (setgroups(0, nullptr) != 0 || setgid(PLAYER) != 0 || setuid(PLAYER) != 0))
            _exit(126);
        std::string binary = program;
        std::vector<std::string> copy = args;
        std::vector<char*> argv = {binary.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    testing_support::ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}

}  // namespace

TEST(OneGamePerDataFolder, ASecondCopySaysSoAndExitsTwoUntilTheFirstHasEnded) {
    TempDir data;
    const std::vector<std::string> second = {"--headless", "--frames", "1", "--data-dir",
                                             data.Path()};
    for (bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "the first is killed" : "the first ends");
        RunningGame first(data.Path());
        // An answer means the first is past its start, folder and all.
        ASSERT_NE(first.Ask(R"({"op":"state"})").find("\"ok\":true"), std::string::npos);

        auto refused = RunProgram(second);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(Lines(refused.err), 1) << refused.err;
        EXPECT_NE(refused.err.find("data folder"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
        // Another folder is free.
        TempDir other;
        EXPECT_EQ(RunProgram({"--headless", "--frames", "1", "--data-dir", other.Path()}).exitCode,
                  0);

        if (crash)
            first.Kill();
        else
            EXPECT_EQ(first.End(), 0);
        auto after = RunProgram(second);
        EXPECT_EQ(after.exitCode, 0) << after.err;
    }
}

TEST(OneGamePerDataFolder, ALockFileThatCannotBeUsedKeepsEveryCopyOut) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        /// Puts something in the lock file's place, in a folder the player can write.
        std::function<void(const std::string& lock)> make;
        const char* said;
        bool needsRoot = false;
    } cases[] = {
        {"a read-only lock file",
         [](const std::string& lock) {
             std::ofstream(lock) << "1\n";
             ASSERT_TRUE(GiveToPlayer(lock));
             fs::permissions(lock, fs::perms::owner_read);
         },
         "cannot be written"},
        // Made by root: the player, another user, may neither write it nor lock it.
        {"another user's lock file",
         [](const std::string& lock) {
             std::ofstream(lock) << "1\n";
             fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
         },
         "is another user's", true},
        {"a link in place of the lock file",
         [](const std::string& lock) { fs::create_symlink(lock + ".elsewhere", lock); },
         "is a link"},
        {"a folder in place of the lock file",
         [](const std::string& lock) { fs::create_directory(lock); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !Privileged()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": only root can make another user's file\n";
            continue;
        }
        TempDir data;
        ASSERT_TRUE(GiveToPlayer(data.Path()));
        const std::string lock = data.File("mergelane.lock");
        c.make(lock);
        const std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir",
                                               data.Path()};
        // No copy can hold the folder, so none plays it: a second copy is refused like the first.
        for (int copy = 1; copy <= 2; ++copy) {
            SCOPED_TRACE("copy " + std::to_string(copy));
            auto refused = RunAsPlayer(args);
            EXPECT_EQ(refused.exitCode, 2);
            EXPECT_EQ(Lines(refused.err), 1) << refused.err;
            EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
            EXPECT_EQ(refused.out, "");
        }
        EXPECT_FALSE(fs::exists(data.File("prefs.sqlite"))) << "nothing was played";
        EXPECT_FALSE(fs::exists(lock + ".elsewhere"));
    }

    // A folder the player cannot write at all takes no lock and no file: the game plays on.
    TempDir readOnly;
    ASSERT_TRUE(GiveToPlayer(readOnly.Path()));
    fs::permissions(readOnly.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto played = RunAsPlayer({"--headless", "--frames", "1", "--data-dir", readOnly.Path()});
    fs::permissions(readOnly.Path(), fs::perms::owner_all);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(fs::is_empty(readOnly.Path()));
}
