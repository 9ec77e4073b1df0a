// Two copies of the real program on one data folder: the second refuses to start, and the first
// holding the folder, however it ends, never keeps a later start out.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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
