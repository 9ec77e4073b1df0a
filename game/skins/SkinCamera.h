// The live preview of a skin: a cube with its own camera, filmed into a texture.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Animator;
class Camera;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace game {

/// Turns its cube slowly so the preview is alive; a purchase bursts stars and plays "Start".
class SkinCamera : public platform::Behaviour {
public:
    /// Index 0 is the plain cube, n > 0 the n-th alternative model.
    std::vector<platform::ObjectRef<platform::SceneObject>> skins;
    platform::ObjectRef<platform::Camera> cameraSkin;
    /// The labels on the preview cube's faces.
    std::vector<platform::ObjectRef<platform::TextLabel>> values;
    platform::ObjectRef<platform::SceneObject> starParticles;
    platform::ObjectRef<platform::Animator> animator;
    /// The turning part, models and labels together.
    platform::ObjectRef<platform::SceneObject> turntable;
    /// Degrees per second.
    float turnSpeed = 40;

    void Update() override;
    /// Shows the star effect and fires the animator's "Start".
    void BuySkin();
};

}  // namespace game
