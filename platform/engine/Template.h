// Templates: named object builders whose settings may change while the game runs.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/RigidBodySettings.h"

namespace platform {

class SceneObject;

/// A named recipe for an object, instantiated as often as needed. `build` adds children and
/// behaviours to a fresh, not yet awake object; the scene then sets it up and enables it.
/// `body` is read by builders that add a rigid body, so a change to it (the tuning panel's mass)
/// reaches every object made afterwards.
struct Template {
    std::string name;
    RigidBodySettings body;
    std::function<void(SceneObject&, const Template&)> build;
};

}  // namespace platform
