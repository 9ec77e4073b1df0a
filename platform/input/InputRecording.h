// Where a recording of a game taps the input: every frame's touches and keys as the engine takes
// them in, and the screen size they were read against.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/input/Input.h"

namespace platform {

/// Takes what a game is given from outside, in the order the game is given it. The engine holds
/// it as a service while a game is recorded, so code that acts on the game between frames (the
/// drive protocol's clicks and settings) reports what it did too.
class InputRecordSink {
public:
    virtual ~InputRecordSink() = default;
    /// The input of frame `frame` (the engine's frame count, counted from 1), handed to the game
    /// after `deltaTime` seconds of the frame, read on a screen of `width` x `height` pixels.
    virtual void OnFrameInput(std::uint64_t frame, float deltaTime, const InputState& input,
                              int width, int height) = 0;
    /// An action taken between frames, as one JSON object (its "op" names it); it lands before
    /// frame `beforeFrame`.
    virtual void OnAction(std::uint64_t beforeFrame, const std::string& json) = 0;
};

/// An input backend that polls another and hands each frame's input to a sink as well.
class RecordingInput : public InputBackend {
public:
    RecordingInput(std::unique_ptr<InputBackend> inner, InputRecordSink& sink)
        : inner_(std::move(inner)), sink_(sink) {}

    void Poll(InputState& state) override;

private:
    std::unique_ptr<InputBackend> inner_;
    InputRecordSink& sink_;
};

/// Reports an action to the running engine's sink, when a game is being recorded.
void RecordAction(const std::string& json);

}  // namespace platform
