// The tuning panel's wiring and its actions.
#include "game/tuning/SettingManager.h"

#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameConstants.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/tuning/SettingBlock.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Image.h"

namespace game {

namespace {
constexpr int CLOUD_SECONDS_FROM = 30;
constexpr int CLOUD_SECONDS_TO = 70;

// Looked up afresh on every use; null while there is no spawn controller or it has no cube prefab,
// and callers must check.
platform::Template* CubeTemplate() {
    CubeSpawnController* spawn = CubeSpawnController::instance.Get();
    return spawn && spawn->cubePrefab ? spawn->cubePrefab.get() : nullptr;
}
}  // namespace

void SettingManager::Start() {
    // Has to come before the early return: only this call hides the button when `developer` is
    // off.
    if (platform::SceneObject* b = developBtn.Get()) b->SetActive(developer);
    if (!developer) return;

    using platform::Vec3;
    const platform::ObjectRef<SettingManager> self(this);
    // Each action reaches the manager through a handle, so a row outliving it does nothing.
    auto act = [self](auto fn) {
        return [self, fn] {
            if (SettingManager* m = self.Get()) fn(*m);
        };
    };
    // A copy of the handle as it is now. Assigning `mainCamera` later changes which camera the
    // presses move, but not which one the rows read.
    const platform::ObjectRef<platform::Camera> camera = mainCamera;
    auto view = [camera]() -> const platform::Transform* {
        const platform::Camera* c = camera.Get();
        return c ? &c->GetTransform() : nullptr;
    };
    // A row that is not set in the scene is skipped with its actions, and the others are still
    // wired.
    auto wire = [](const platform::ObjectRef<SettingBlock>& row, std::function<void()> left,
                   std::function<void()> right, std::function<float()> read) {
        if (SettingBlock* r = row.Get())
            r->SetMethod(std::move(left), std::move(right), std::move(read));
    };
    // In each row the left action lowers the value and the right one raises it by the same step,
    // so one press of each cancels out.
    wire(cameraY, act([](SettingManager& m) {
             m.MoveCamera({0, -1, 0});
         }),
         act([](SettingManager& m) {
             m.MoveCamera({0, 1, 0});
         }),
         [view] { return view() ? view()->Position().y : 0.0f; });
    wire(cameraZ, act([](SettingManager& m) {
             m.MoveCamera({0, 0, -1});
         }),
         act([](SettingManager& m) {
             m.MoveCamera({0, 0, 1});
         }),
         [view] { return view() ? view()->Position().z : 0.0f; });
    wire(cameraRot, act([](SettingManager& m) {
             m.RotCamera({-1, 0, 0});
         }),
         act([](SettingManager& m) {
             m.RotCamera({1, 0, 0});
         }),
         [view] { return view() ? view()->Rotation().x : 0.0f; });
    wire(cubeForce, act([](SettingManager& m) { m.VelocityCube(-1); }),
         act([](SettingManager& m) { m.VelocityCube(1); }),
         [] { return float{GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE}; });
    // Both the action and the reading go to the cube template. Without one, a press changes
    // nothing and the row shows 0.
    wire(cubeGravity, act([](SettingManager& m) { m.GravityCube(-1); }),
         act([](SettingManager& m) { m.GravityCube(1); }), [] {
             const platform::Template* cube = CubeTemplate();
             return cube ? cube->body.mass : 0.0f;
         });
    wire(cubeUpForce, act([](SettingManager& m) { m.ForceCube(-1); }),
         act([](SettingManager& m) { m.ForceCube(1); }),
         [] { return float{GameConstants::UP_FORCE_STRENGTH_FOR_CUBE}; });
    wire(cubePush, act([](SettingManager& m) { m.PushForce(-1); }),
         act([](SettingManager& m) { m.PushForce(1); }),
         [] { return float{GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE}; });
    wire(cubeTimePush, act([](SettingManager& m) { m.TimePush(-0.1f); }),
         act([](SettingManager& m) { m.TimePush(0.1f); }),
         [] { return float{GameConstants::TIME_TO_PUSH}; });
}

void SettingManager::MoveCamera(platform::Vec3 move) {
    if (platform::Camera* c = mainCamera.Get()) {
        platform::Transform& t = c->GetTransform();
        // Rotating the step first makes it follow the camera's own axes. With the camera pitched
        // by 60 degrees, one press of `cameraY` changes y by only 0.5 and shifts z as well; the
        // `cameraZ` row shows that shift only after a press of its own.
        t.SetPosition(t.Position() + t.Rotation() * move);
    }
}

void SettingManager::RotCamera(platform::Vec3 move) {
    if (platform::Camera* c = mainCamera.Get()) {
        platform::Transform& t = c->GetTransform();
        // The new turn is multiplied on the right, which applies it about the camera's own axes;
        // on the left it would turn about the axes the rotation is measured in.
        t.SetRotation(t.Rotation() * platform::Quat::Euler(move.x, move.y, move.z));
    }
}

void SettingManager::VelocityCube(float velocity) {
    GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE += velocity;
}

void SettingManager::ForceCube(float force) {
    GameConstants::UP_FORCE_STRENGTH_FOR_CUBE += force;
}

void SettingManager::PushForce(float push) {
    GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE += push;
}

void SettingManager::TimePush(float push) {
    GameConstants::TIME_TO_PUSH += push;
}

void SettingManager::GravityCube(float gravity) {
    if (platform::Template* cube = CubeTemplate()) cube->body.mass += gravity;
}

void SettingManager::ChangeSprite(platform::Image& image) {
    // An empty list has no valid index to draw, so the image keeps its sprite.
    if (cloudSprites.empty()) return;
    // Relies on the integer Range leaving out its upper bound, since size() itself is not a valid
    // index.
    image.sprite = cloudSprites[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(cloudSprites.size())))];
}

void SettingManager::ChangeTime(GenericButtonTween& tween) {
    // The integer Range is used, so durations are whole seconds.
    tween.SetDuration(
        static_cast<float>(platform::Random::Range(CLOUD_SECONDS_FROM, CLOUD_SECONDS_TO)));
}

}  // namespace game
