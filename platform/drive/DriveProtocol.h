// The JSON-lines automation protocol of `--headless --drive`: one command per line in, one
// answer line out.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/storage/JsonValue.h"

namespace platform {

class Engine;
class ScriptedInput;

/// Drives a headless engine from text commands (docs/drive-protocol.md lists them). A malformed
/// or unknown command gets an error answer and the session goes on.
class DriveProtocol {
public:
    /// Fills the answer of the "state" command with what the game shows.
    using StateFiller = std::function<void(JsonValue&)>;

    DriveProtocol(Engine& engine, ScriptedInput& input, StateFiller state);

    /// Handles one command line and returns its one-line answer.
    std::string Handle(std::string_view line);
    /// True once "quit" was handled (or the engine asked to quit).
    bool Finished() const;
    /// Answers every line of `in` on `out` until "quit" or the end of input; returns the exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    Engine& engine_;
    ScriptedInput& input_;
    StateFiller state_;
    bool quit_ = false;
};

}  // namespace platform
