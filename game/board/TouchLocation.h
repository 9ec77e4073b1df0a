// Which finger holds which cube.
#pragma once

#include "platform/engine/ObjectRef.h"
// Complete, not declared: the handle reads the object's lifeline when it is made from one.
#include "platform/engine/SceneObject.h"

namespace game {

/// One finger that began its touch on a cube, from the touch's begin to its end.
struct TouchLocation {
    TouchLocation(int newTouchId, platform::SceneObject& selectableGo, unsigned heldLife = 0)
        : touchId(newTouchId), selectable(selectableGo), life(heldLife) {}

    int touchId;
    platform::ObjectRef<platform::SceneObject> selectable;
    /// Which enabling of the held cube the touch began on: a pooled cube that was put away and
    /// handed out again is another cube to the player, and the finger no longer holds it.
    unsigned life;
};

}  // namespace game
