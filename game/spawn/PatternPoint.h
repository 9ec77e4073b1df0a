// One cube of a starting pattern.
#pragma once

#include <cstdint>

#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

/// A value and the scene node whose world position is where that cube comes to rest.
struct PatternPoint {
    std::int32_t value = 2;
    platform::ObjectRef<platform::SceneObject> spawnPoint;
};

}  // namespace game
