// Tools the program carries beside the game: `mergelane NAME VERB ARGS...` runs one of them
// instead of a game.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace app {

/// What a subcommand is given: the program's own path (to find the packaged assets from) and
/// the words after its verb.
struct SubcommandCall {
    std::string program;
    std::vector<std::string> args;
};

/// One tool: `mergelane name verb ...`. `run` prints to standard output, names a failure on
/// standard error, and returns the exit code (2 for a usage error, as the game's options).
struct Subcommand {
    const char* name;
    const char* verb;
    /// The words after the verb, for the usage line ("FILE"); empty when it takes none.
    const char* takes;
    int (*run)(const SubcommandCall& call);
};

/// Every subcommand the program has.
std::span<const Subcommand> Subcommands();

/// Runs the subcommand `argv` names and returns its exit code; false when argv[1] names no
/// subcommand (an option, or nothing), so the command line is the game's.
bool RunSubcommand(int argc, const char* const* argv, int& exitCode);

}  // namespace app
