// Frame and physics-step time of the running engine.
#pragma once

#include <cstdint>

namespace platform {

/// Frame and physics-step time, as the game's code reads it.
class Time {
public:
    /// The running frame's length; inside a physics step, the step's length.
    static float DeltaTime();
    static float FixedDeltaTime();
    /// Seconds of game time since start.
    static double Now();
    static std::uint64_t FrameCount();
};

}  // namespace platform
