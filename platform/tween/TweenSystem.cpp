// Placeholder until the tween layer lands: no tweens run.
#include "platform/tween/TweenSystem.h"

namespace platform {

struct TweenSystem::Impl {};

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;
void TweenSystem::Advance(float) {}

}  // namespace platform
