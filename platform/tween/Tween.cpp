// The tween facade over the running engine.
#include "platform/tween/Tween.h"
#include "platform/engine/EngineContext.h"

namespace platform {

namespace {
// Looks the system up on each call instead of keeping a reference, so a call reaches the engine
// running at that moment.
TweenSystem& Tweens() {
    return EngineContext::Running().Service<TweenSystem>();
}
}  // namespace

TweenId Tween::Move(SceneObject& target, Vec3 to, TweenSettings settings) {
    return Tweens().Move(target, to, std::move(settings), TweenSpace::World);
}
TweenId Tween::MoveLocal(SceneObject& target, Vec3 to, TweenSettings settings) {
    return Tweens().Move(target, to, std::move(settings), TweenSpace::Local);
}
TweenId Tween::Rotate(SceneObject& target, Vec3 toDegrees, TweenSettings settings) {
    // Angles are relative to the parent; a world-space turn has to be asked of TweenSystem itself.
    return Tweens().Rotate(target, toDegrees, std::move(settings), TweenSpace::Local);
}
TweenId Tween::Scale(SceneObject& target, Vec3 to, TweenSettings settings) {
    return Tweens().Scale(target, to, std::move(settings));
}
TweenId Tween::Value(SceneObject& owner, float from, float to, std::function<void(float)> onUpdate,
                     TweenSettings settings) {
    // An inactive owner gets id 0 and `onUpdate` is never called. Otherwise a linear 0 to 10 over
    // 2 seconds passes about 5 after 1 second.
    return Tweens().Value(owner, from, to, std::move(onUpdate), std::move(settings));
}
void Tween::Cancel(TweenId id) {
    // Only marks the entry dead; Advance erases it later, so a tween callback may cancel even its
    // own tween.
    Tweens().Cancel(id);
}
void Tween::CancelAll(const SceneObject& target) {
    Tweens().CancelAll(target);
}
bool Tween::IsRunning(TweenId id) {
    return Tweens().IsRunning(id);
}
bool Tween::IsTweening(const SceneObject& target) {
    return Tweens().IsTweening(target);
}

}  // namespace platform
