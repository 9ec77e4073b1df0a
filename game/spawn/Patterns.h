// A hand-made starting pattern: builds its cubes one by one, each dropping onto its place.
#pragma once

#include <memory>
#include <vector>

#include "game/spawn/PatternPoint.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Easing.h"

namespace platform {
struct Template;
}

namespace game {

/// One starting pattern on its own scene object. The build routine belongs to that object, so
/// deactivating it (the next pattern choice) stops a build under way.
class Patterns : public platform::Behaviour {
public:
    /// Held for the scene; nothing reads it.
    std::shared_ptr<platform::Template> spawnCube;
    /// Curve of each cube's drop.
    platform::Ease easeType = platform::Ease::InSine;
    /// The cubes of the pattern, in build order.
    std::vector<PatternPoint> points;
    /// Seconds of each cube's drop, and between two cubes.
    float time = 0.25f;

    /// How far above its place a cube starts its drop.
    static constexpr float DROP_HEIGHT = 7.0f;

    /// Starts the build routine on this pattern's object.
    void Init();

private:
    platform::Routine CreateCube();
};

}  // namespace game
