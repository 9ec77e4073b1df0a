// Drops an object's tweens when it stops being active.
#include "platform/tween/TweenAnchor.h"

#include "platform/engine/EngineContext.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void TweenAnchor::OnDisable() {
    GetEngine().Service<TweenSystem>().CancelAll(Object());
}

}  // namespace platform
