// Which finger holds which cube.
#pragma once

#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

/// One finger that began its touch on a cube, from the touch's begin to its end.
struct TouchLocation {
    TouchLocation(int newTouchId, platform::SceneObject& selectableGo)
        : touchId(newTouchId), selectable(selectableGo) {}

    int touchId;
    platform::ObjectRef<platform::SceneObject> selectable;
};

}  // namespace game
