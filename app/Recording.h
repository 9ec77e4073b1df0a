// A recorded game: everything one game depends on, as JSON lines a bug report can carry, and the
// state hash a replay is checked against.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/storage/JsonValue.h"

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

namespace app {

/// How the game was started and what its data folder held before its first frame.
struct RecordingStart {
    std::string version;
    std::uint32_t seed = 0;
    /// The --clock start, or else the instant (seconds since 1970, UTC) read in `zone`.
    std::optional<std::string> clock;
    std::optional<std::int64_t> instant;
    std::string zone;
    bool phone = false;
    bool developer = false;
    std::string scene;
    int width = 540;
    int height = 960;
    std::vector<std::pair<std::string, std::int32_t>> prefs;
    /// The board file's text; empty when there was no file.
    std::optional<std::string> board;
    /// The services records, as RecordServices writes them.
    platform::JsonValue services;
};

/// One frame's input in a recording.
struct RecordedFrame {
    float deltaTime = 0;
    std::vector<platform::Touch> touches;
    std::vector<platform::Key> keys;
    std::optional<std::pair<int, int>> size;
};

/// A recording read back.
struct Recording {
    RecordingStart start;
    /// The frames with input, or whose time step or screen size changed; the frames between
    /// them have no input and the last step given.
    std::map<std::uint64_t, RecordedFrame> frames;
    /// Drive commands, each before the frame it is keyed by, in their order.
    std::multimap<std::uint64_t, std::string> actions;
    /// Frames the game ran, and the state hash at its end; unset when the recording was cut off.
    std::optional<std::uint64_t> endFrame;
    std::string endHash;
    /// The last frame any line names.
    std::uint64_t lastFrame = 0;
};

/// The data folder's records of the services, in the recording's form.
platform::JsonValue RecordServices(const std::string& dataDir);
/// Writes records in that form into the services records of `dataDir`; false when they are not.
bool RestoreServices(const platform::JsonValue& records, const std::string& dataDir);

/// Writes a recording as the game runs: the start in the first lines, then a line per frame
/// that had input or a new time step or screen size, one per drive action, and the end.
class RecordingWriter : public platform::InputRecordSink {
public:
    /// False when the file cannot be made, with the reason in `error`.
    bool Open(const std::string& path, const RecordingStart& start, std::string& error);
    void OnFrameInput(std::uint64_t frame, float deltaTime, const platform::InputState& input,
                      int width, int height) override;
    void OnAction(std::uint64_t beforeFrame, const std::string& json) override;
    /// The last line: frames run and the hash of the state the game ended in.
    void Finish(platform::Engine& engine);

private:
    void Write(const platform::JsonValue& line, bool flush);

    std::ofstream out_;
    std::optional<float> lastDeltaTime_;
    std::pair<int, int> lastSize_{0, 0};
    bool finished_ = false;
};

/// Reads a recording made by `version`. Empty, with one line's reason in `error`, when it is not
/// one (a line that is not JSON, a field of the wrong kind, no start line) or another version
/// made it; the version is read first, so another version's file is named as that whatever else
/// it holds.
std::optional<Recording> ReadRecording(const std::string& path, const std::string& version,
                                       std::string& error);

/// What the replay compares: the scene, what the player sees of the game and every preference
/// (bests, coins, power-up counts), as one JSON object.
platform::JsonValue GameState(platform::Engine& engine);
/// A 64-bit FNV-1a hash of the state's text, as 16 hexadecimal digits.
std::string StateHash(const platform::JsonValue& state);

/// The zone the device's clock shows: TZ when set, else the system's zone name, else "".
std::string LocalZoneName();

}  // namespace app
