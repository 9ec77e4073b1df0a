// The game ended by SIGTERM or SIGINT in each of its run modes: the same clean end as a quit,
// with exit code 0, the board whole and the preferences closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;

/// Generous bound on each wait, for a machine under load; a game that takes longer is stuck.
constexpr auto PATIENCE = std::chrono::seconds(60);

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The built game as a child process: its standard input a pipe the test holds open, its
/// standard output and error both in `log`. It starts with SIGINT and SIGTERM at their defaults,
/// whatever the test was started with (a shell leaves SIGINT ignored in a job in the background).
class Game {
public:
    Game(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
         const std::string& log) {
        std::vector<std::string> all{MERGELANE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int in[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        input_ = in[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t quitSignals, none;
        sigemptyset(&quitSignals);
        sigaddset(&quitSignals, SIGINT);
        sigaddset(&quitSignals, SIGTERM);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &quitSignals);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
    }
    ~Game() {
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) close(input_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t Pid() const { return pid_; }
    /// Writes a line to the game's standard input.
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    /// The exit code, or nullopt if it still runs after PATIENCE. A signal counts as 128+n.
    std::optional<int> Wait() {
        if (code_ || pid_ <= 0) return code_;
        code_ = testing_support::WaitForEnd(pid_, std::chrono::duration<double>(PATIENCE).count());
        return code_;
    }
    /// Polls until `holds` or the game's end; whether it held while the game still ran.
    bool WaitUntil(const std::function<bool()>& holds) {
        const auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            if (holds()) return true;
            if ((code_ = testing_support::EndedWith(pid_))) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> code_;
};

/// A board of two cubes, as a game that was played before leaves it.
const std::string BOARD =
    R"({"Items":[{"position":{"x":1.5,"y":0.8,"z":-2.25},"quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":16},)"
    R"({"position":{"x":-1.0,"y":0.8,"z":0.5},"quaternion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"value":8}]})";

/// What shows a mode is playing, so the signal comes while it runs its frames.
enum class Playing {
    /// Its first log line is out (the window opened, or the scene started).
    Logged,
    /// The bot's first throw replaced the board.
    BoardSaved,
    /// The drive protocol answered a command and waits for the next.
    Answered,
};

class QuitSignal : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(QuitSignal, QuitSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

TEST_P(QuitSignal, EndsEveryRunModeAsAQuitDoes) {
    const std::vector<std::string> window{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        Playing playing;
    } cases[] = {
        {"window", {}, window, Playing::Logged},
        {"window, bot", {"--autoplay", "100000"}, window, Playing::BoardSaved},
        {"window, drive", {"--drive"}, window, Playing::Answered},
        {"headless frames", {"--headless", "--frames", "100000000"}, {}, Playing::Logged},
        {"headless bot", {"--headless", "--autoplay", "100000"}, {}, Playing::BoardSaved},
        {"headless drive", {"--headless", "--drive"}, {}, Playing::Answered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const std::string board = data.File("CubeStorage.json");
        std::ofstream(board) << BOARD;
        const std::string log = data.File("game.out");
        std::vector<std::string> args{"--data-dir", data.Path(), "--seed", "5", "--scene", "Main"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Game game(args, c.env, log);
        ASSERT_GT(game.Pid(), 0);

        if (c.playing == Playing::Answered) game.Send(R"({"op":"frames","n":5})");
        const bool playing = game.WaitUntil([&] {
            switch (c.playing) {
                case Playing::Logged:
                    return !Read(log).empty();
                case Playing::BoardSaved:
                    return Read(board) != BOARD;
                case Playing::Answered:
                    return Read(log).find(R"("ok":true)") != std::string::npos;
            }
            return false;
        });
        if (!playing) {
            ADD_FAILURE() << "the game did not get to play: " << Read(log);
            continue;
        }
        kill(game.Pid(), GetParam());

        auto code = game.Wait();
        if (!code) {
            ADD_FAILURE() << "the game did not end: " << Read(log);
            continue;
        }
        const std::string output = Read(log);
        EXPECT_EQ(*code, 0) << output;
        if (c.playing == Playing::BoardSaved) {
            EXPECT_NE(output.find(R"({"throws":)"), std::string::npos) << "the bot's summary";
        }

        auto shown = RunProgram({"board", "show", board});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_NE(shown.out, "") << "a board of cubes";
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("CubeStorage.json.tmp"), std::string::npos)
                << "a save cut short: " << name;
        }
        // The engine was taken down: the store's write-ahead log is folded into it and removed.
        EXPECT_FALSE(std::filesystem::exists(data.File("prefs.sqlite-wal"))) << output;
    }
}

}  // namespace
