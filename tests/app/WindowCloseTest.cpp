// The game in a real window on a private X server, ended by the player's quit and by the window
// being destroyed from outside: both are a clean end with the preferences closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

using testing_support::TempDir;

/// A child process started without a shell, its standard output and error in `log`.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
          const std::string& log) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = extraEnv;
        // The display is the test's own, whatever the test program was started with.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !Wait(0)) {
            kill(pid_, SIGKILL);
            Wait(10);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    /// The exit code, or nullopt while it still runs after `seconds`. A signal counts as 128+n.
    std::optional<int> Wait(double seconds) {
        if (code_ || pid_ <= 0) return code_;
        code_ = testing_support::WaitForEnd(pid_, seconds);
        return code_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> code_;
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

/// Runs `args` to its end (at most `seconds`) and gives its output, or nullopt.
std::optional<std::string> Output(const std::vector<std::string>& args, const TempDir& dir,
                                  const std::vector<std::string>& env = {}, double seconds = 30) {
    const std::string log = dir.File("tool.out");
    Child tool(args, env, log);
    auto code = tool.Wait(seconds);
    if (!code || *code != 0) return std::nullopt;
    return Read(log);
}

/// A private X server (Xvfb) on a display number of its own choosing.
class XServer {
public:
    explicit XServer(const TempDir& dir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", fd, "-nolisten", "tcp",
                                                 "-screen", "0", "720x1280x24"},
                        std::vector<std::string>{}, dir.File("xvfb.out"));
        close(fds[1]);
        // Xvfb writes the display number once it takes connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    /// "DISPLAY=:N", or empty when no server could be started.
    std::string Env() const { return display_.empty() ? "" : "DISPLAY=" + display_; }

private:
    std::optional<Child> server_;
    std::string display_;
};

TEST(WindowClose, QuittingAndAWindowDestroyedFromOutsideBothEndCleanly) {
    TempDir scratch;
    XServer x(scratch);
    if (x.Env().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    if (!Output({"xdotool", "version"}, scratch, {x.Env()}))
        GTEST_SKIP() << "xdotool is not installed (tools/install-deps.sh installs it)";

    struct Case {
        const char* name;
        bool fromOutside;
    } cases[] = {{"quit request", false}, {"destroyed from outside", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const std::string log = data.File("game.out");
        Child game({MERGELANE_BINARY, "--data-dir", data.Path(), "--seed", "4"}, {x.Env()}, log);
        ASSERT_GT(game.Pid(), 0);
        auto window = Output({"xdotool", "search", "--sync", "--pid", std::to_string(game.Pid())},
                             scratch, {x.Env()});
        ASSERT_TRUE(window) << Read(log);
        std::string id = window->substr(0, window->find('\n'));
        // A few frames in the window first, so the driver has drawn to it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (c.fromOutside)
            ASSERT_TRUE(Output({"xdotool", "windowclose", id}, scratch, {x.Env()}));
        else
            kill(game.Pid(), SIGTERM);  // SDL turns it into the quit event a close button sends

        auto code = game.Wait(60);
        ASSERT_TRUE(code) << "the game did not end: " << Read(log);
        const std::string output = Read(log);
        EXPECT_EQ(*code, 0) << output;
        EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
        EXPECT_TRUE(Exists(data.File("prefs.sqlite")));
        // The store was closed: its write-ahead log is folded into the file and removed.
        EXPECT_FALSE(Exists(data.File("prefs.sqlite-wal"))) << output;
    }
}

TEST(WindowRecording, AGamePlayedInAWindowReplaysHeadlessToItsHash) {
    // Real frames of varying length, the mouse's drag as touches and the close at the end: the
    // replay without a window ends in the same state.
    TempDir scratch;
    XServer x(scratch);
    if (x.Env().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    if (!Output({"xdotool", "version"}, scratch, {x.Env()}))
        GTEST_SKIP() << "xdotool is not installed (tools/install-deps.sh installs it)";
    TempDir data;
    const std::string recording = scratch.File("window.jsonl");
    const std::string log = data.File("game.out");
    Child game({MERGELANE_BINARY, "--data-dir", data.Path(), "--seed", "4", "--record", recording},
               {x.Env()}, log);
    ASSERT_GT(game.Pid(), 0);
    auto window = Output({"xdotool", "search", "--sync", "--pid", std::to_string(game.Pid())},
                         scratch, {x.Env()});
    ASSERT_TRUE(window) << Read(log);
    const std::string id = window->substr(0, window->find('\n'));
    // Past the splash, then a drag of the waiting cube to the left and a let-go.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"mousemove", "--window", id, "270", "731"},
          {"mousedown", "1"},
          {"mousemove", "--window", id, "230", "731"},
          {"mousemove", "--window", id, "200", "731"},
          {"mouseup", "1"}}) {
        std::vector<std::string> args{"xdotool"};
        args.insert(args.end(), step.begin(), step.end());
        ASSERT_TRUE(Output(args, scratch, {x.Env()}));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(game.Pid(), SIGTERM);
    auto code = game.Wait(60);
    ASSERT_TRUE(code) << Read(log);
    ASSERT_EQ(*code, 0) << Read(log);

    const std::string lines = Read(recording);
    EXPECT_NE(lines.find("\"phase\":\"began\""), std::string::npos) << "the drag was recorded";
    EXPECT_NE(lines.find("\"end\":"), std::string::npos);
    auto replay = testing_support::RunProgram({"--replay", recording});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(replay.out.find("\"match\":true"), std::string::npos) << replay.out;
}

}  // namespace
