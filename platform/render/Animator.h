// A minimal animator: named triggers that play a short scale or spin animation.
#pragma once

#include <map>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// One animation a trigger starts.
struct AnimationClip {
    enum class Kind { Pop, Spin, Shake, Rise } kind = Kind::Pop;
    float duration = 0.3f;
};

/// Plays the clip registered under a trigger's name; the object's scale or rotation follows
/// it and returns to where it was when the clip ends.
class Animator : public Behaviour {
public:
    std::map<std::string, AnimationClip> clips;

    void SetTrigger(const std::string& name);
    /// The trigger that played last, and when (game time); empty before the first.
    const std::string& LastTrigger() const { return lastTrigger_; }
    double LastTriggerTime() const { return lastTime_; }
    void Update() override;

private:
    std::string lastTrigger_;
    double lastTime_ = -1;
    Vec3 baseScale_{1, 1, 1};
    Quat baseRotation_{};
    bool playing_ = false;
    AnimationClip current_;
};

}  // namespace platform
