// The engine's log: information and error lines on standard error, kept for tests to read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The log. Lines go to spdlog (standard error, shared by the process) and into a bounded
/// in-memory record of the writing thread, so each engine reads the lines of its own game.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    /// Lines this thread wrote since its last Clear(), oldest first (at most the last 10000).
    static const std::vector<LogLine>& Lines();
    static void Clear();
    /// True when a line with exactly this text (of any level) was written since Clear().
    static bool Contains(std::string_view text);
    /// Number of lines with exactly this text.
    static int Count(std::string_view text);
    /// Silences standard error output (tests and benchmarks); lines are still recorded.
    static void SetQuiet(bool quiet);
};

}  // namespace platform
