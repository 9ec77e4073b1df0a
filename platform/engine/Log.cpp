// Backs the log with spdlog and keeps a copy of every line for tests.
#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Assert.h"

namespace platform {

namespace {
constexpr std::size_t MAX_LINES = 10000;

struct LogState {
    std::vector<LogLine> lines;
    bool quiet = false;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("mergelane");
        logger->set_pattern("[%l] %v");
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.lines.size() >= MAX_LINES) s.lines.erase(s.lines.begin(), s.lines.begin() + MAX_LINES / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.quiet) return;
    if (level == LogLevel::Error)
        s.logger->error("{}", text);
    else
        s.logger->info("{}", text);
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    int n = 0;
    for (const LogLine& l : State().lines)
        if (l.text == text) ++n;
    return n;
}

void AssertFailed(const char* expr, const char* why, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", expr, why, file, line);
    std::abort();
}

}  // namespace platform
