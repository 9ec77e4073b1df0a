// Trigger-driven pop, spin, shake and rise animations.
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/engine/EngineContext.h"
#include "platform/engine/SceneObject.h"

namespace platform {

// The name and time are stored before the lookup, so a name with no clip still updates
// LastTrigger(), while a clip already running goes on undisturbed.
void Animator::SetTrigger(const std::string& name) {
    lastTrigger_ = name;
    lastTime_ = GetEngine().GetTime().time;
    auto it = clips.find(name);
    if (it == clips.end()) return;
    // Mid-clip the transform holds animated values; saving them at a Pop's peak would make 1.35
    // times the size the new resting scale.
    if (!playing_) {
        baseScale_ = GetTransform().LocalScale();
        baseRotation_ = GetTransform().LocalRotation();
    }
    current_ = it->second;
    elapsed_ = 0;
    playing_ = true;
}

void Animator::Finish() {
    Transform& tr = GetTransform();
    tr.SetLocalScale(baseScale_);
    tr.SetLocalRotation(baseRotation_);
    playing_ = false;
}

void Animator::OnDisable() {
    if (playing_) Finish();
}

void Animator::Update() {
    if (!playing_) return;
    elapsed_ += GetEngine().GetTime().deltaTime;
    // A zero or negative duration counts as 0.01 s, which keeps the division finite.
    const float t = elapsed_ / (current_.duration > 0 ? current_.duration : 0.01f);
    if (t >= 1.0f) {
        Finish();
        return;
    }
    Transform& tr = GetTransform();
    switch (current_.kind) {
        case AnimationClip::Kind::Pop:
            // Half a sine wave: 1 at the start, 1.35 at t = 0.5, back to 1 at the end.
            tr.SetLocalScale(baseScale_ * (1.0f + 0.35f * std::sin(t * PI)));
            break;
        case AnimationClip::Kind::Spin:
            tr.SetLocalRotation(baseRotation_ * Quat::AngleAxis(360.0f * t, Vec3::Up()));
            break;
        case AnimationClip::Kind::Shake:
            // Three full swings whose reach shrinks to nothing: at t = 0.25 the sine is -1, giving
            // -12 * 0.75 = -9 degrees.
            tr.SetLocalRotation(
                baseRotation_ *
                Quat::AngleAxis(12.0f * std::sin(t * PI * 6) * (1 - t), Vec3::Forward()));
            break;
        case AnimationClip::Kind::Rise:
            tr.SetLocalScale(baseScale_ * (0.6f + 0.4f * t));
            break;
    }
}

}  // namespace platform
