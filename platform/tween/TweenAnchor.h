// Ties the tweens of an object to its life.
#pragma once

#include "platform/engine/Behaviour.h"

namespace platform {

/// Added by the tween system to every object it tweens; when the object is disabled or
/// destroyed its tweens are dropped at once, so an object reused in the same frame (a pooled
/// cube) never carries a stale tween into its new life.
class TweenAnchor : public Behaviour {
public:
    void OnDisable() override;
};

}  // namespace platform
