// Pattern chooser: registration only for now; the patterns themselves come later.
#include "game/spawn/PatternManager.h"

namespace game {

platform::ObjectRef<PatternManager> PatternManager::instance;

void PatternManager::Start() { instance = this; }

void PatternManager::InitPattern() {}

}  // namespace game
