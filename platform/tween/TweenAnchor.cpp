// Drops an object's tweens when it stops being active.
#include "platform/tween/TweenAnchor.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void TweenAnchor::OnDisable() {
    GetEngine().GetTweens().CancelAll(Object());
}

}  // namespace platform
