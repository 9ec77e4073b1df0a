// How long the player has been playing in this gameplay scene.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Text;
}

namespace game {

/// Counts only while a game runs; never reset while the scene lives, so a new field's game adds
/// to the time already shown.
class TimeManager : public platform::Behaviour {
public:
    platform::ObjectRef<platform::Text> timerText;
    /// Elapsed playing time in seconds; 0 unless the scene sets it.
    double timer = 0;

    void Update() override;

    void StartTimer() { isTimerOngoing = true; }
    void StopTimer() { isTimerOngoing = false; }
    bool IsTimerOngoing() const { return isTimerOngoing; }

    /// "hh:mm:ss" of a span of `seconds`, rounded to the millisecond: the hours of the day part
    /// (whole days dropped), seconds not rounded up.
    static std::string Format(double seconds);

private:
    bool isTimerOngoing = false;
    /// The label last written and the whole second of the day it shows: the text changes once
    /// a second, so it is formatted only then (or when the label is another one).
    platform::ObjectRef<platform::Text> shownOn_;
    std::int64_t shownSecond_ = -1;
};

}  // namespace game
