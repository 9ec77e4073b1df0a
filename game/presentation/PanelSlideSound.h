// The sound a panel makes as it appears.
#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

/// Sits on a panel: each time the panel is shown, the scene's SoundManager plays the panel
/// slide effect. Silent while the scene is being set up, before a SoundManager has started.
class PanelSlideSound : public platform::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace game
