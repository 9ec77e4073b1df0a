// The master sound switch: full volume or silence, persisted.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

/// Flips the overall output volume between 1 and 0 on `soundButton`'s press and stores the
/// choice under "sounds" (1 on, anything else off). Applies the stored choice at set-up.
class SoundButton : public platform::Behaviour {
public:
    platform::ObjectRef<platform::SceneObject> soundOnObject;
    platform::ObjectRef<platform::SceneObject> soundOffObject;
    platform::ObjectRef<platform::Button> soundButton;

    /// Stores 0 when "sounds" is 1, otherwise 1; then applies it.
    void SetSoundStatus();
    /// Applies the stored switch: volume and which icon shows.
    void ResetSound();

    void Awake() override;
};

}  // namespace game
