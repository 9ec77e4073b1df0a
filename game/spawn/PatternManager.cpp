// Pattern chooser: the fresh-or-restore decision and the pick of a starting pattern.
#include "game/spawn/PatternManager.h"

#include "game/persistence/StorageManager.h"
#include "game/rules/GamePrefs.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

namespace game {

// At scene start the first-time preference decides between building a starting pattern and loading
// the saved cubes, and is then cleared. The pick switches the pattern objects off before it
// switches one back on and starts its build.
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

void PatternManager::InitPattern() {
    for (const auto& pattern : patterns)
        if (Patterns* p = pattern.Get()) p->Object().SetActive(false);
    // Has to come before the draw: with a count of 0 there is no valid index.
    if (patterns.empty()) {
        platform::Log::Info("No starting patterns in the scene; the board starts empty");
        return;
    }
    const int count = static_cast<int>(patterns.size());
    int index = 0;
    if (hardcode && iterator >= 0 && iterator < count) {
        index = iterator;
    } else {
        if (hardcode)
            platform::Log::Info("Starting pattern " + std::to_string(iterator) +
                                " does not exist; one is drawn instead");
        index = platform::Random::Range(0, count);
    }
    Patterns* chosen = patterns[static_cast<std::size_t>(index)].Get();
    if (!chosen) return;
    // The object is made active before Init because the build routine belongs to it and stops when
    // it is deactivated.
    chosen->Object().SetActive(true);
    chosen->Init();
}

}  // namespace game
