// Plays a recorded game back and tells whether it ended where the recording did.
#pragma once

#include <string>

namespace app {

struct Options;

/// Replays `options.replay` (headless unless a window was asked for) in a temporary data folder
/// made from the recording, up to `options.until` when given, and prints one JSON line: the
/// frame it stopped after, the state's hash, the recorded hash and whether they match (with the
/// whole state when stopped early). 0 when it played (and matched at the end), 1 when the end
/// differs, 2 for a file that is no recording or one made by another version.
int RunReplay(const Options& options, const std::string& program);

}  // namespace app
