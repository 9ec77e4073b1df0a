// Decides at scene start whether the board is a fresh starting pattern or the saved one.
#pragma once

#include <vector>

#include "game/spawn/Patterns.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace game {

/// The pattern chooser of the gameplay scene. Its scene start runs after the storage manager's
/// and the gameplay manager's, so the store is registered and the value 2 is recorded before a
/// board is built or restored.
class PatternManager : public platform::Behaviour {
public:
    static platform::Instance<PatternManager> instance;

    /// Always build the pattern at `iterator` instead of a random one.
    bool hardcode = false;
    int iterator = 0;
    /// The patterns to choose from, each on its own scene object.
    std::vector<platform::ObjectRef<Patterns>> patterns;

    void Start() override;

    /// Chooses a starting pattern and begins to build it on the current field. With no
    /// patterns it logs a line and builds nothing; a fixed index out of range is logged and a
    /// pattern is drawn instead.
    void InitPattern();
};

}  // namespace game
