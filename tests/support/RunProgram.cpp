// Child-process runner over fork/exec with pipes; no shell is involved.
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace testing_support {

// Starts MERGELANE_BINARY with the given arguments, feeds it the input and collects its two output
// streams separately along with its exit code. A single poll loop serves all three pipes, so
// parent and child do not end up each waiting on a full pipe. EndedWith and WaitForEnd serve
// callers that hold a process id of their own. Death by a signal is reported as 128 plus its
// number, for example 137 for SIGKILL.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input) {
    ProgramResult result;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    // A child that stops reading early then makes write fail with an error instead of killing the
    // test process.
    std::signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // If the child kept its copy of inPipe[1], its standard input would never reach the end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        std::vector<char*> argv;
        std::string binary = MERGELANE_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    // While the parent held the write ends of the output pipes, its reads would never see the end.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    std::size_t written = 0;
    if (input.empty()) close(inPipe[1]);
    fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
    bool inOpen = !input.empty(), outOpen = true, errOpen = true;
    char buf[4096];
    while (outOpen || errOpen) {
        // poll skips an entry of -1, so closed pipes keep their places in the array.
        pollfd fds[3] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                         {errOpen ? errPipe[0] : -1, POLLIN, 0},
                         {inOpen ? inPipe[1] : -1, POLLOUT, 0}};
        if (poll(fds, 3, 120000) <= 0) break;
        if (fds[0].revents) {
            ssize_t n = read(outPipe[0], buf, sizeof buf);
            if (n <= 0)
                outOpen = false;
            else
                result.out.append(buf, std::size_t(n));
        }
        if (fds[1].revents) {
            ssize_t n = read(errPipe[0], buf, sizeof buf);
            if (n <= 0)
                errOpen = false;
            else
                result.err.append(buf, std::size_t(n));
        }
        if (inOpen && fds[2].revents) {
            ssize_t n = write(inPipe[1], input.data() + written, input.size() - written);
            // A write may take only part of the input, so the next one goes on from here.
            if (n > 0) written += std::size_t(n);
            if (n < 0 || written == input.size()) {
                close(inPipe[1]);
                inOpen = false;
            }
        }
    }
    if (inOpen) close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Does not block, and gives nullopt while the process runs. Success also reaps it, so a later call
// for the same pid finds nothing: keep the code.
std::optional<int> EndedWith(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Checks at least once, even for 0 seconds. Running out of time leaves the process running.
std::optional<int> WaitForEnd(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        if (auto code = EndedWith(pid)) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

}  // namespace testing_support
