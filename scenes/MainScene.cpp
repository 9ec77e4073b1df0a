// Building the gameplay scene: what lies on the field, then the gameplay side on top of it.
#include "scenes/MainScene.h"

#include <string>

#include "game/board/GameoverLine.h"
#include "game/board/InputManager.h"
#include "game/board/Pool_Manager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "scenes/CubeTemplate.h"
#include "scenes/FieldLayout.h"
#include "scenes/FieldParts.h"
#include "scenes/FieldTemplate.h"
#include "scenes/MainGameplay.h"

namespace scenes {

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Called before the input manager exists, since BuildMainField hands the returned camera on to it.
// Only the pitch is set; yaw and roll stay 0, so the view runs straight along the z axis.
platform::Camera& BuildCamera(platform::Scene& scene) {
    SceneObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPositionAndRotation(field::CAMERA_POSITION,
                                            Quat::Euler(field::CAMERA_PITCH, 0, 0));
    auto& camera = o.AddBehaviour<platform::Camera>();
    camera.fieldOfView = field::CAMERA_FOV;
    camera.nearClip = 0.3f;
    camera.farClip = 200.0f;
    camera.backgroundColor = {0.62f, 0.80f, 0.93f, 1};
    return camera;
}

/// Drop points over the board in a staggered grid, kept clear of the walls and of the
/// launch end, so heavy cubes land on the board rather than on the waiting cube.
SceneObject& BuildDropPoints(platform::Scene& scene) {
    SceneObject& parent = scene.CreateObject("SpawnPoints");
    const float xs[] = {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f};
    int n = 0;
    // Rows lie 4.5 apart at z = -3, 1.5, 6 and 10.5. Even rows take columns 0, 2 and 4 (x = -3.2,
    // 0, 3.2) and odd rows columns 1 and 3 (x = -1.6, 1.6), which gives 3 + 2 + 3 + 2 = 10 points,
    // named SpawnPoint_0 to SpawnPoint_9.
    for (int row = 0; row < 4; ++row) {
        const float z = -3.0f + static_cast<float>(row) * 4.5f;
        for (int i = row % 2; i < 5; i += 2) {
            SceneObject& p = scene.CreateObject("SpawnPoint_" + std::to_string(n++), &parent);
            p.GetTransform().SetLocalPosition({xs[i], field::DROP_HEIGHT, z});
        }
    }
    return parent;
}

}  // namespace

// The templates come first because the field is instantiated from one of them and the pool takes
// the other as its prefab. Each object made afterwards leaves its handle in parts, the only link
// the gameplay side gets to the field.
FieldParts BuildMainField(platform::Scene& scene) {
    FieldParts parts;
    parts.cubeTemplate = MakeCubeTemplate();
    parts.fieldTemplate = MakeFieldTemplate();

    parts.mainCamera = BuildCamera(scene);

    SceneObject& fieldObject =
        scene.Instantiate(*parts.fieldTemplate, Vec3::Zero(), Quat::Identity());
    parts.field = fieldObject;
    // Both lookups go by object name, so these strings must stay equal to the names the field
    // template gives its children.
    parts.cubeSpawnPoint = fieldObject.FindChild("CUBE_SPAWN_POINT");
    parts.gameOverLine = fieldObject.FindChild("GAMEOVER_LINE");
    parts.gameOverTrigger = fieldObject.GetBehaviourInChildren<game::GameoverLine>();

    parts.dropPoints = BuildDropPoints(scene);
    SceneObject& newField = scene.CreateObject("FieldSpawnPoint");
    newField.GetTransform().SetPosition(field::NEW_FIELD_POINT);
    parts.fieldSpawnPoint = newField;

    SceneObject& poolObject = scene.CreateObject("Pool_Manager");
    auto& pool = poolObject.AddBehaviour<game::Pool_Manager>();
    pool.cubePrefab = parts.cubeTemplate;
    parts.pool = pool;

    SceneObject& inputObject = scene.CreateObject("InputManager");
    auto& input = inputObject.AddBehaviour<game::InputManager>();
    input.mainCamera = parts.mainCamera;
    parts.input = input;
    return parts;
}

void BuildMainScene(platform::Scene& scene) {
    // The field must be complete before BuildGameplay, which receives its handles.
    const FieldParts parts = BuildMainField(scene);
    BuildGameplay(scene, parts);
}

}  // namespace scenes
