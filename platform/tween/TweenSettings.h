// How one tween runs: timing, curve, passes and what happens at the end.
#pragma once

#include <functional>

#include "platform/tween/Easing.h"

namespace platform {

/// Settings of a tween, a plain struct with sensible defaults.
struct TweenSettings {
    /// Seconds of game time for one pass; 0 or less jumps to the end value.
    float duration = 1.0f;
    /// Seconds of game time before the first pass; the start values are read when it ends.
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    /// Number of passes, each restarting from the start values; 0 or less repeats without end.
    int loopCount = 1;
    /// Every second pass runs backwards (from the end values to the start values).
    bool pingPong = false;
    /// Called once when the last pass ends; never for an endless or cancelled tween. Runs in the
    /// tween phase of the frame and may start, cancel or destroy anything.
    std::function<void()> onComplete;
};

}  // namespace platform
