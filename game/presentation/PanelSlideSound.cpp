// The sound a panel makes as it appears.
#include "game/presentation/PanelSlideSound.h"

#include "game/presentation/SoundManager.h"

namespace game {

void PanelSlideSound::OnEnable() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayPanelSlideSound();
}

}  // namespace game
