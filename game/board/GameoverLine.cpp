// Counting entries into the game-over line.
#include "game/board/GameoverLine.h"

#include "game/board/Cube.h"
#include "game/rules/GameTags.h"
#include "platform/engine/SceneObject.h"

namespace game {

void GameoverLine::OnTriggerEnter(platform::SceneObject& body) {
    if (!body.CompareTag(GameTags::CUBE)) return;
    Cube* cube = body.GetBehaviour<Cube>();
    if (!cube) return;
    // Tests for exactly 2, so a third entry does not end the game again. Entries are counted even
    // when no manager is set.
    if (cube->EnterGameOverLine() == 2 && GameplayManagerRef)
        GameplayManagerRef->SetGameOver(false);
}

}  // namespace game
