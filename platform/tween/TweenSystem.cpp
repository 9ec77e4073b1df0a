// Placeholder until the tween layer lands: no tweens run.
#include "platform/tween/TweenSystem.h"

namespace platform {

struct TweenSystem::Impl {
    double now = 0;
};

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;
TweenId TweenSystem::Move(SceneObject&, Vec3, TweenSettings, TweenSpace) { return 0; }
TweenId TweenSystem::Rotate(SceneObject&, Vec3, TweenSettings, TweenSpace) { return 0; }
TweenId TweenSystem::Scale(SceneObject&, Vec3, TweenSettings) { return 0; }
TweenId TweenSystem::Value(SceneObject&, float, float, std::function<void(float)>, TweenSettings) {
    return 0;
}
void TweenSystem::Cancel(TweenId) {}
void TweenSystem::CancelAll(const SceneObject&) {}
bool TweenSystem::IsRunning(TweenId) const { return false; }
bool TweenSystem::IsTweening(const SceneObject&) const { return false; }
std::size_t TweenSystem::Count() const { return 0; }
void TweenSystem::Advance(float dt) { impl_->now += dt; }
double TweenSystem::Now() const { return impl_->now; }

}  // namespace platform
