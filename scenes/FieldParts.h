// The handles of the gameplay scene's physical content that the gameplay side wires its managers
// to.
#pragma once

#include <memory>

#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Camera;
struct Template;
}  // namespace platform

namespace game {
class Pool_Manager;
class InputManager;
class GameoverLine;
}  // namespace game

namespace scenes {

/// What BuildMainScene made, handed to BuildGameplay while the scene is being built. The handles
/// stay valid for the life of the scene; the field handles go stale after a field change (the
/// gameplay manager then finds the new field's children by name). The templates are shared:
/// whoever makes objects from them keeps its own shared_ptr, so they live as long as any user.
struct FieldParts {
    /// The play field in use (`actualField`), made from `fieldTemplate` at the world origin.
    platform::ObjectRef<platform::SceneObject> field;
    /// The field's child "CUBE_SPAWN_POINT": where the waiting cube sits (`cubeSpawnPoint`).
    platform::ObjectRef<platform::SceneObject> cubeSpawnPoint;
    /// The field's child "GAMEOVER_LINE" (`lineGameOver`); hiding it switches the line off.
    platform::ObjectRef<platform::SceneObject> gameOverLine;
    /// The trigger behaviour under "GAMEOVER_LINE"; its GameplayManagerRef is the gameplay side's.
    platform::ObjectRef<game::GameoverLine> gameOverTrigger;
    /// Parent of the drop points above the field (`spawnPoints`); outside the field template.
    platform::ObjectRef<platform::SceneObject> dropPoints;
    /// Where a new field is made by a field change (`pointSpawnField`); outside the field.
    platform::ObjectRef<platform::SceneObject> fieldSpawnPoint;
    /// The camera tagged "MainCamera" (`mainCamera` of the touch dispatcher).
    platform::ObjectRef<platform::Camera> mainCamera;
    /// The cube pool (`Pool_Manager.instance`), already holding `cubeTemplate`.
    platform::ObjectRef<game::Pool_Manager> pool;
    /// The touch dispatcher.
    platform::ObjectRef<game::InputManager> input;
    /// The numbered/heavy/launch cube template (`cubePrefab` of the pool and the spawn
    /// controller): one object, so a change of its body settings reaches every later cube.
    std::shared_ptr<platform::Template> cubeTemplate;
    /// The play field template (`fieldPrefab`).
    std::shared_ptr<platform::Template> fieldTemplate;
};

}  // namespace scenes
