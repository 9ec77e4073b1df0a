// The touch dispatcher: finds the cube under a finger and hands it the finger's moves.
#pragma once

#include <vector>

#include "game/board/TouchLocation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace game {

/// Reads the touches once per frame. A touch that begins on an object tagged "cube" is recorded
/// with its finger id; that cube then gets the finger's drags and its release. Several fingers
/// can hold different cubes at once.
class InputManager : public platform::Behaviour {
public:
    /// The camera through which touches are cast into the scene.
    platform::ObjectRef<platform::Camera> mainCamera;

    void Update() override;

    /// The fingers that currently hold a cube, in the order their touches began.
    const std::vector<TouchLocation>& TouchLocations() const { return toucheLocations; }

private:
    /// The nearest object under the screen point if it is a cube; a nearer object of another
    /// kind hides the cube behind it.
    platform::SceneObject* GetSelectableIfAvailableOn(platform::Vec3 screen) const;
    /// The first entry of the finger, or end().
    std::vector<TouchLocation>::iterator Entry(int touchId);
    TouchLocation* Find(int touchId);

    std::vector<TouchLocation> toucheLocations;
};

}  // namespace game
