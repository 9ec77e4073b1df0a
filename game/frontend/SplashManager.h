// The first scene: the splash picture for a while, then the game.
#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

/// Waits `time` seconds from its first frame, then changes to the gameplay scene behind a white
/// fade, so a launch leads straight into a game with the saved board.
class SplashManager : public platform::Behaviour {
public:
    /// Seconds the splash stays; 0 changes scene on the next frame.
    float time = 1.5f;

    void Start() override;

private:
    platform::Routine ChangeScene();
};

}  // namespace game
