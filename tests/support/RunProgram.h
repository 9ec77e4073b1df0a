// Runs the game's program as a child process and captures what it prints.
#pragma once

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

}  // namespace testing_support
