// Tweens as the game's code starts them: on the running engine's tween system.
#pragma once

#include "platform/tween/TweenSystem.h"

namespace platform {

/// Shorthand for the running engine's TweenSystem; see TweenSystem for the contracts.
class Tween {
public:
    static TweenId Move(SceneObject& target, Vec3 to, TweenSettings settings);
    static TweenId MoveLocal(SceneObject& target, Vec3 to, TweenSettings settings);
    static TweenId Rotate(SceneObject& target, Vec3 toDegrees, TweenSettings settings);
    static TweenId Scale(SceneObject& target, Vec3 to, TweenSettings settings);
    static TweenId Value(SceneObject& owner, float from, float to,
                         std::function<void(float)> onUpdate, TweenSettings settings);
    static void Cancel(TweenId id);
    static bool IsRunning(TweenId id);
    static void CancelAll(const SceneObject& target);
    static bool IsTweening(const SceneObject& target);
};

}  // namespace platform
