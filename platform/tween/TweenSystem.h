// Runs the tweens of the scene once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/tween/TweenSettings.h"

namespace platform {

class SceneObject;

/// Identifies a running tween; 0 is never used.
using TweenId = std::uint64_t;

/// Which transform values a move or rotation tween drives.
enum class TweenSpace { World, Local };

/// Owns every running tween; the frame advances them after the timer phase. A tween belongs to
/// its object: it is dropped, without its completion call, when that object is disabled or
/// destroyed. Tweens made while the tween phase runs first move in the next frame. Main thread
/// only.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Moves the object's position (world or local) to `to`.
    TweenId Move(SceneObject& target, Vec3 to, TweenSettings settings,
                 TweenSpace space = TweenSpace::World);
    /// Turns the object to Euler angles `toDegrees` by blending the angles themselves, so a
    /// target of 360 makes a whole turn.
    TweenId Rotate(SceneObject& target, Vec3 toDegrees, TweenSettings settings,
                   TweenSpace space = TweenSpace::Local);
    /// Scales the object's local scale to `to`.
    TweenId Scale(SceneObject& target, Vec3 to, TweenSettings settings);
    /// Calls `onUpdate` each frame with a value eased from `from` to `to` (fades, UI alpha).
    /// `owner` holds the tween: it ends with that object.
    TweenId Value(SceneObject& owner, float from, float to, std::function<void(float)> onUpdate,
                  TweenSettings settings);

    /// Stops a tween where it is, without its completion call. Unknown ids are ignored.
    void Cancel(TweenId id);
    /// Stops every tween of `target` where it is, without their completion calls.
    void CancelAll(const SceneObject& target);
    bool IsRunning(TweenId id) const;
    bool IsTweening(const SceneObject& target) const;
    std::size_t Count() const;

    /// Moves every tween on by `dt` seconds of game time.
    void Advance(float dt);

    /// Game time of the last Advance (the clock that tween delays and passes count on).
    double Now() const;

    struct Impl;
    Impl& GetImpl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
