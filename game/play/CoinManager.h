// A coin of a chain payment: spins while it falls, then flies to the coin counter and shrinks.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

/// Only a picture of the gain: the coins themselves are credited by the score manager.
class CoinManager : public platform::Behaviour {
public:
    /// Where the coin flies; replaced by the object named "PositionStore" when the flight starts.
    platform::ObjectRef<platform::SceneObject> posStore;
    float delay = 0;
    float duration = 0.6f;
    int easeType = 0;
    int tweenType = 0;
    float from = 0;
    float to = 0;
    int loopCount = 1;
    /// Raised when a flight tween completes (twice per flight: position and scale).
    std::function<void()> PostTweenEvent;
    /// Seconds between a landing and the start of the flight.
    float delayTimeToMove = 0.3f;

    /// Spins the coin about its own up axis at 3 degrees per second.
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void MoveCoinToStore();
    platform::Routine TimeDelay(float time);
};

}  // namespace game
