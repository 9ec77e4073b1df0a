// Trigger-driven pop, spin, shake and rise animations.
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform {

void Animator::SetTrigger(const std::string& name) {
    auto it = clips.find(name);
    lastTrigger_ = name;
    lastTime_ = GetEngine().GetTime().time;
    if (it == clips.end()) return;
    if (!playing_) {
        baseScale_ = GetTransform().LocalScale();
        baseRotation_ = GetTransform().LocalRotation();
    }
    current_ = it->second;
    playing_ = true;
}

void Animator::Update() {
    if (!playing_) return;
    float t = static_cast<float>(GetEngine().GetTime().time - lastTime_) /
              (current_.duration > 0 ? current_.duration : 0.01f);
    Transform& tr = GetTransform();
    if (t >= 1.0f) {
        tr.SetLocalScale(baseScale_);
        tr.SetLocalRotation(baseRotation_);
        playing_ = false;
        return;
    }
    switch (current_.kind) {
    case AnimationClip::Kind::Pop:
        tr.SetLocalScale(baseScale_ * (1.0f + 0.35f * std::sin(t * PI)));
        break;
    case AnimationClip::Kind::Spin:
        tr.SetLocalRotation(baseRotation_ * Quat::AngleAxis(360.0f * t, Vec3::Up()));
        break;
    case AnimationClip::Kind::Shake:
        tr.SetLocalRotation(baseRotation_ *
                            Quat::AngleAxis(12.0f * std::sin(t * PI * 6) * (1 - t), Vec3::Forward()));
        break;
    case AnimationClip::Kind::Rise:
        tr.SetLocalScale(baseScale_ * (0.6f + 0.4f * t));
        break;
    }
}

}  // namespace platform
