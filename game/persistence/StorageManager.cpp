// Board file store: registration only for now; saving and restoring come with the board file work.
#include "game/persistence/StorageManager.h"

#include "platform/engine/Engine.h"

namespace game {

platform::Instance<StorageManager> StorageManager::instance;

void StorageManager::Start() {
    URL_EDITOR = GetEngine().DataDir();
    URL_ANDROID = GetEngine().DataDir();
    instance = this;
}

void StorageManager::SaveCubes(const std::vector<platform::ObjectRef<platform::SceneObject>>&) {}

void StorageManager::LoadCubes() {}

void StorageManager::ClearJSON() {}

}  // namespace game
