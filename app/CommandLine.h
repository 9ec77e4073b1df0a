// The game's options: what a player or a script may ask of one run, read strictly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Clock.h"

namespace app {

/// One run of the game, as the command line asks for it. Every field is already checked.
struct Options {
    std::string scene;
    std::string dataDir;
    std::optional<std::uint32_t> seed;
    std::optional<platform::LocalDateTime> clock;
    bool phone = false;
    bool headless = false;
    bool drive = false;
    int autoplay = 0;
    std::string screenshot;
    /// Frames to run before exiting; unset runs until the player quits (or 600 headless).
    std::optional<int> frames;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fps = false;
    bool developer = false;
    /// Record the game into this file (JSON lines).
    std::string record;
    /// Replay the game recorded in this file instead of playing one.
    std::string replay;
    /// With `replay`: stop after this frame and show the state there.
    std::optional<std::uint64_t> until;
    /// Start the local clock at this instant (seconds since 1970, UTC) in the device's zone, as
    /// a recorded game did; not an option of the command line.
    std::optional<std::int64_t> clockInstant;
};

/// Reads the game's options. Anything it cannot take in full is a usage error: one line on
/// standard error naming the option and what it takes, and exit code 2.
class CommandLine {
public:
    /// Exit code of every usage error, ours and the option parser's alike.
    static constexpr int USAGE_ERROR = 2;

    struct Result {
        /// Set when the command line asks for a game.
        std::optional<Options> options;
        /// The exit code when it does not: 0 after --help or --version, USAGE_ERROR otherwise.
        int exitCode = 0;
    };

    static Result Parse(int argc, const char* const* argv);

    /// "WIDTHxHEIGHT", each a whole number from 64 to 8192 and nothing after.
    static bool ParseWindowSize(const std::string& text, int& width, int& height);
    /// A whole number from `low` to `high`, digits only (no sign, blank, base prefix or exponent).
    static std::optional<int> ParseCount(const std::string& text, int low, int high);
    /// A whole number from 0 to 4294967295, digits only.
    static std::optional<std::uint32_t> ParseSeed(const std::string& text);
    /// "YYYY-MM-DDTHH:MM:SS", a real local date from year 1 on, and nothing after.
    static std::optional<platform::LocalDateTime> ParseClock(const std::string& text);
};

}  // namespace app
