// The quit signals: a handler that only sets a flag and wakes the input's wait, and the readers
// of that flag on the thread that runs the frames.
#include "app/Signals.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Application.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace app {

namespace {

// Read in a signal handler, on whichever thread the signal lands: lock-free, or not allowed.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<bool> g_signalled{false};

#if !defined(__EMSCRIPTEN__)
/// A pipe the handler writes a byte to, so a wait for input on another thread than the one the
/// signal landed on wakes too, and a signal that comes just before the wait is not missed.
std::atomic<int> g_wakeRead{-1};
std::atomic<int> g_wakeWrite{-1};

extern "C" void OnQuitSignal(int) {
    const int saved = errno;
    g_signalled = true;
    const char byte = 1;
    // A full pipe wakes the wait already; a failure is nothing a handler could mend.
    [[maybe_unused]] const ssize_t written = write(g_wakeWrite, &byte, 1);
    errno = saved;
}
#endif

}  // namespace

#if !defined(__EMSCRIPTEN__)

void CatchQuitSignals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    if (int fds[2]; pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeRead = fds[0];
        g_wakeWrite = fds[1];
    }
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // Calls the signal interrupts go on, so the files, the window and the sound device see
        // nothing of it; the input's wait is woken by the pipe instead. SA_RESETHAND leaves the
        // second signal to the system, which ends the program.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
}

bool InputUntilQuitSignal::Read() {
    const int wake = g_wakeRead;
    while (!QuitSignalled()) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, wake >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Only the pipe: the flag is set, and the loop's test ends the wait.
        if (fds[0].revents == 0) continue;
        const ssize_t got = read(STDIN_FILENO, buffer_.data(), buffer_.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        next_ = buffer_.data();
        end_ = buffer_.data() + got;
        return true;
    }
    return false;
}

#else

// A page has no signals; the browser build has no drive protocol on standard input either.
void CatchQuitSignals() {}

bool InputUntilQuitSignal::Read() {
    return false;
}

#endif

bool QuitSignalled() {
    return g_signalled;
}

void QuitIfSignalled() {
    if (QuitSignalled()) platform::Application::Quit();
}

InputUntilQuitSignal::int_type InputUntilQuitSignal::underflow() {
    // One line at a time, so that the flag is looked at before every line of a script.
    if (QuitSignalled() || (next_ == end_ && !Read())) return traits_type::eof();
    char* lineEnd = std::find(next_, end_, '\n');
    if (lineEnd != end_) ++lineEnd;
    setg(next_, next_, lineEnd);
    next_ = lineEnd;
    return traits_type::to_int_type(*gptr());
}

}  // namespace app
