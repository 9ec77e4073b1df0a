// The program: a subcommand, or a game read from the options and run in one of its modes.
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/RunModes.h"
#include "app/Signals.h"
#include "app/Subcommands.h"

/// A game that runs without a window and is told no frame count runs this many.
constexpr int HEADLESS_FRAMES = 600;

int main(int argc, char** argv) {
    if (int exitCode = 0; app::RunSubcommand(argc, argv, exitCode)) return exitCode;

    auto parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::Options& opt = *parsed.options;
    if (!opt.replay.empty()) return app::RunReplay(opt, argv[0]);

    // Before the session opens the window and the sound: SDL takes the two signals for its own
    // quit event only while nobody else has.
    app::CatchQuitSignals();
    app::GameSession session;
    if (int failed = session.Open(opt, argv[0])) return failed;

    int exitCode = 0;
    if (opt.drive)
        exitCode = app::RunDrive(session);
    else if (opt.autoplay > 0)
        exitCode = app::RunAutoplay(session, opt.autoplay);
    else if (opt.frames || opt.headless)
        exitCode = app::RunFrames(session, opt.frames.value_or(HEADLESS_FRAMES));
    else
        exitCode = app::RunWindow(session);
    session.FinishRecording();

    if (!opt.screenshot.empty()) {
        if (int failed = app::WriteScreenshot(session, opt.screenshot)) return failed;
    }
    return exitCode;
}
