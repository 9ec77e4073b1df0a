// The gameplay scene's managers as the bot and the probes find them.
#pragma once

#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/spawn/CubeSpawnController.h"

namespace game::automation {

/// The scene's spawn controller, and the managers the scene wired into it. Each is null outside
/// the gameplay scene (and between a scene change and the next scene start).
inline CubeSpawnController* Spawner() {
    return CubeSpawnController::instance.Get();
}
inline GameplayManager* Flow() {
    CubeSpawnController* spawn = Spawner();
    return spawn ? spawn->GameplayManagerRef.Get() : nullptr;
}
inline ScoreManager* Scores() {
    CubeSpawnController* spawn = Spawner();
    return spawn ? spawn->ScoreManagerRef.Get() : nullptr;
}

}  // namespace game::automation
