// Pattern chooser: the fresh-or-restore decision; the patterns themselves come later.
#include "game/spawn/PatternManager.h"

#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"

namespace game {

platform::Instance<PatternManager> PatternManager::instance;

void PatternManager::Start() {
    instance = this;
    if (GamePrefs::GetBool(GamePrefs::FIRST_TIME, true)) {
        InitPattern();
    } else if (StorageManager* storage = StorageManager::instance.Get()) {
        storage->LoadCubes();
    }
    // Cleared once the board is decided; a restart sets it again for the next scene.
    GamePrefs::SetBool(GamePrefs::FIRST_TIME, false);
}

void PatternManager::InitPattern() {}

}  // namespace game
