// SIGINT and SIGTERM end a game as closing its window does: the signal only sets a flag, and the
// run loops turn it into Application::Quit on the thread that runs the frames, so the game saves
// and takes its engine down on its usual way out.
#pragma once

#include <array>
#include <streambuf>

namespace app {

/// Has SIGINT and SIGTERM set the quit flag instead of ending the program. Call it once, on the
/// main thread, before the window or the sound is opened (SDL then leaves the two signals to
/// us). A signal the parent set to be ignored, as a shell does for a job in the background, stays
/// ignored. After the first signal a second one ends the program at once, for a game that does
/// not come to its end.
void CatchQuitSignals();

/// A quit signal has come since CatchQuitSignals.
bool QuitSignalled();

/// On the thread that runs the frames: Application::Quit once a quit signal has come.
void QuitIfSignalled();

/// Standard input, handed out a line at a time, that reads as ended once a quit signal has come:
/// also while it waits for a line that may never come, and with lines of a script read but not
/// yet handed out. The drive protocol's loop then ends as at the end of its input.
class InputUntilQuitSignal : public std::streambuf {
protected:
    int_type underflow() override;

private:
    /// Waits for standard input (or a quit signal) and reads what there is; false at its end,
    /// on an error or on a quit signal.
    bool Read();

    std::array<char, 4096> buffer_{};
    /// What was read and not yet handed out.
    char* next_ = buffer_.data();
    char* end_ = buffer_.data();
};

}  // namespace app
