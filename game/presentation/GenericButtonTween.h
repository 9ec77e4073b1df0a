// The one configurable tween of buttons, panels, coins, fields and pattern cubes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenSettings.h"
#include "platform/tween/TweenSystem.h"

namespace game {

/// What a GenericButtonTween animates.
enum class TweenType : std::int32_t {
    Scale = 0,
    Move = 1,
    Rotate = 2,
    MoveZ = 3,
    MoveY = 4,
    MoveX = 5,
    MoveUp = 6,
    MoveUpCoin = 7,
    None = 8,
};

/// Listeners wired in the scene, called in order.
using TweenEvent = std::vector<std::function<void()>>;

/// Runs one tween of `tweenType` each time its object is enabled, or when code calls MoveField
/// or MoveCube. Every tween uses `delay`, `duration`, `easeType` and `loopCount` (0 or less:
/// endless) and fires `PostTweenEvent` when its last pass ends. A running tween is not stopped
/// when another starts. Code may change the fields between uses.
class GenericButtonTween : public platform::Behaviour {
public:
    float delay = 0;
    float duration = 0;
    platform::Ease easeType = platform::Ease::Linear;
    TweenType tweenType = TweenType::Scale;
    /// Start scale, applied at set-up when greater than 0.
    float from = 0;
    /// Target coordinate, angle or scale, by kind.
    float to = 0;
    std::int32_t loopCount = 0;
    /// Fired at set-up.
    TweenEvent PreTweenEvent;
    /// Fired when a tween's last pass has ended.
    TweenEvent PostTweenEvent;
    /// Scale kind: every tween starts at `from` again (when it is above 0) and first stops the
    /// one this behaviour started before. A panel shown a second time pops in again, and one
    /// closed while it popped opens from small, not from where it stopped; a button pressed
    /// twice in quick succession springs once, from the start.
    bool restart = false;

    /// MoveZ only: slides the object's world position to (0, 0, `to`).
    void MoveField();
    /// Enables the tween with `depth` as its `to` and slides the field there (MoveField).
    void MoveFieldTo(float depth);
    /// MoveY only: moves the object's world position to `pos`.
    void MoveCube(platform::Vec3 pos);
    /// Makes this a MoveY tween of `ease` lasting `seconds`, and moves the object to `pos`.
    void MoveCube(platform::Vec3 pos, platform::Ease ease, float seconds);
    /// Starts the tween of `tweenType` now, as an enable does: a button's press spring, a coin
    /// label's pop. Nothing while the object is inactive.
    void Play();
    /// Whether the tween this behaviour started last is still running.
    bool IsPlaying() const;
    /// The length of the next pass of the tween.
    void SetDuration(float seconds) { duration = seconds; }
    /// Destroys the object at the end of this frame.
    void DestroyMe();
    /// Destroys the object after `delay` whole seconds.
    void DestroyMe(int delay);

    /// Fires PreTweenEvent, then applies `from` as the start scale.
    void Awake() override;
    /// Starts the tween of `tweenType` (MoveY and None start nothing); the kinds that keep some
    /// coordinates read them from the object's world position now.
    void OnEnable() override;

private:
    void StartTween();
    void StartMove(platform::Vec3 target);
    /// This behaviour's current fields as tween settings; the completion fires PostTweenEvent.
    platform::TweenSettings Settings();

    platform::TweenId last_ = 0;
};

}  // namespace game
