// Which finger holds which cube.
#pragma once

#include "platform/engine/ObjectRef.h"
// Complete, not declared: the handle reads the object's lifeline when it is made from one.
#include "platform/engine/SceneObject.h"

namespace game {

/// One finger that began its touch on a cube, from the touch's begin to its end.
struct TouchLocation {
    TouchLocation(int newTouchId, platform::SceneObject& selectableGo)
        : touchId(newTouchId), selectable(selectableGo) {}

    int touchId;
    platform::ObjectRef<platform::SceneObject> selectable;
};

}  // namespace game
