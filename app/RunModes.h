// The ways one game runs, one function each; every one returns the program's exit code. Each
// ends early, as a quit, at a quit signal (app/Signals.h).
#pragma once

#include <string>

namespace app {

class GameSession;

/// Real-time frames in the window until the player (or the window system) closes it.
int RunWindow(GameSession& session);
/// `frames` frames as fast as they run, no real time.
int RunFrames(GameSession& session, int frames);
/// The bot throws `throws` cubes, then its summary goes to standard output as one JSON line.
int RunAutoplay(GameSession& session, int throws);
/// The drive protocol on standard input and output until its input ends or it is told to quit.
int RunDrive(GameSession& session);
/// Writes the last frame as a PNG; 1 when there is no frame or the file cannot be written.
int WriteScreenshot(GameSession& session, const std::string& pngPath);

}  // namespace app
