// The master sound switch (placeholder).
#include "game/presentation/SoundButton.h"

namespace game {

void SoundButton::SetSoundStatus() {}
void SoundButton::ResetSound() {}
void SoundButton::Awake() {}

}  // namespace game
