// Runs the game's program as a child process and captures what it prints.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the built `mergelane` with `args`, feeding `input` on its standard input.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = "");

/// The exit code of child `pid` once it has ended (a signal counts as 128+n), collecting it;
/// nullopt while it still runs.
std::optional<int> EndedWith(pid_t pid);

/// The exit code of child `pid`, or nullopt if it still runs after `seconds`.
std::optional<int> WaitForEnd(pid_t pid, double seconds);

}  // namespace testing_support
