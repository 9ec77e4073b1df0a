// The developer's tuning panel: camera and cube physics changed while the game runs.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Camera;
class Image;
class SceneObject;
}  // namespace platform

namespace game {

class GenericButtonTween;
class SettingBlock;

/// Wires the eight rows when its scene starts, and only when `developer` is set; otherwise the
/// opening button is hidden and the rows do nothing. The four tuning values it changes hold for
/// the rest of the run; the camera's changes last as long as the scene.
class SettingManager : public platform::Behaviour {
public:
    bool developer = false;
    platform::ObjectRef<platform::SceneObject> developBtn;
    platform::ObjectRef<platform::Camera> mainCamera;
    platform::ObjectRef<SettingBlock> cameraY;
    platform::ObjectRef<SettingBlock> cameraZ;
    platform::ObjectRef<SettingBlock> cameraRot;
    platform::ObjectRef<SettingBlock> cubeForce;
    platform::ObjectRef<SettingBlock> cubeGravity;
    platform::ObjectRef<SettingBlock> cubeUpForce;
    platform::ObjectRef<SettingBlock> cubePush;
    platform::ObjectRef<SettingBlock> cubeTimePush;
    std::vector<std::string> cloudSprites;

    void Start() override;

    /// Moves the camera along its own axes.
    void MoveCamera(platform::Vec3 move);
    /// Turns the camera by Euler angles in degrees about its own axes.
    void RotCamera(platform::Vec3 move);
    void VelocityCube(float velocity);
    void ForceCube(float force);
    void PushForce(float push);
    void TimePush(float push);
    /// The mass of the spawn controller's cube template: cubes made afterwards get it.
    void GravityCube(float gravity);
    void ChangeSprite(platform::Image& image);
    void ChangeTime(GenericButtonTween& tween);
};

}  // namespace game
