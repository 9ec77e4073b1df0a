// The floating merge number (placeholder).
#include "game/presentation/FloatingScoreText.h"

namespace game {

void FloatingScoreText::Start() {}

}  // namespace game
