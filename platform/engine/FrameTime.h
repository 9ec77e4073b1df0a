// The clock of the running frame.
#pragma once

#include <cstdint>

namespace platform {

/// Game time of the running frame.
struct FrameTime {
    /// Seconds of game time since the engine started, at the start of this frame's work.
    double time = 0;
    /// Length of the running frame in seconds (the step length inside a physics step).
    float deltaTime = 0;
    /// Length of one physics step, 0.02 s.
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace platform
