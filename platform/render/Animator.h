// A minimal animator: named triggers that play a short scale or spin animation.
#pragma once

#include <map>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// One animation a trigger starts: Pop swells and settles back, Spin turns once around the
/// vertical axis, Shake wobbles around the forward axis, Rise grows from 60 % to full size.
struct AnimationClip {
    enum class Kind { Pop, Spin, Shake, Rise } kind = Kind::Pop;
    float duration = 0.3f;
};

/// Plays the clip registered under a trigger's name; the object's scale or rotation follows
/// it and returns to where it was when the clip ends, or when the object is disabled midway.
/// A trigger during a clip restarts from the same resting placement, so clips never drift.
class Animator : public Behaviour {
public:
    std::map<std::string, AnimationClip> clips;

    void SetTrigger(const std::string& name);
    /// The trigger that played last, and when (game time); empty before the first.
    const std::string& LastTrigger() const { return lastTrigger_; }
    double LastTriggerTime() const { return lastTime_; }
    bool IsPlaying() const { return playing_; }
    void Update() override;
    void OnDisable() override;

private:
    void Finish();

    std::string lastTrigger_;
    double lastTime_ = -1;
    float elapsed_ = 0;
    Vec3 baseScale_{1, 1, 1};
    Quat baseRotation_{};
    bool playing_ = false;
    AnimationClip current_;
};

}  // namespace platform
