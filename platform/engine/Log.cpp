// Backs the log with spdlog and keeps a copy of every line for tests.
#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Assert.h"

namespace platform {

namespace {
constexpr std::size_t MAX_LINES = 10000;

// Standard error is one for the process; spdlog's logger serialises the threads writing to it.
struct Output {
    std::atomic<bool> quiet{false};
    std::shared_ptr<spdlog::logger> logger;

    Output() {
        logger = spdlog::stderr_color_mt("mergelane");
        logger->set_pattern("[%l] %v");
    }
};

Output& Out() {
    static Output output;
    return output;
}

// The record is kept per thread: an engine runs on the thread that made it, so the lines a game's
// tests read are that game's alone, even with other games running beside it.
std::vector<LogLine>& Record() {
    thread_local std::vector<LogLine> lines;
    return lines;
}

void Write(LogLevel level, std::string_view text) {
    std::vector<LogLine>& lines = Record();
    if (lines.size() >= MAX_LINES) lines.erase(lines.begin(), lines.begin() + MAX_LINES / 2);
    lines.push_back({level, std::string(text)});
    Output& out = Out();
    if (out.quiet.load(std::memory_order_relaxed)) return;
    if (level == LogLevel::Error)
        out.logger->error("{}", text);
    else
        out.logger->info("{}", text);
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Lines() {
    return Record();
}
void Log::Clear() {
    Record().clear();
}
void Log::SetQuiet(bool quiet) {
    Out().quiet.store(quiet, std::memory_order_relaxed);
}

bool Log::Contains(std::string_view text) {
    return Count(text) > 0;
}

int Log::Count(std::string_view text) {
    int n = 0;
    for (const LogLine& l : Record())
        if (l.text == text) ++n;
    return n;
}

void AssertFailed(const char* expr, const char* why, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", expr, why, file, line);
    std::abort();
}

}  // namespace platform
