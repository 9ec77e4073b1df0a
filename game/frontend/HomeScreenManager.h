// The legacy home screen: the normal-mode best and a start button.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Button;
class Text;
struct Template;
}  // namespace platform

namespace game {

class SoundManager;

/// At set-up makes the advertising object from `admobPrefab` when none tagged "admob" exists,
/// keeps the screen awake and asks for 60 frames per second; at its first frame shows the best
/// score and wires the start button.
class HomeScreenManager : public platform::Behaviour {
public:
    platform::ObjectRef<platform::Button> startButton;
    platform::ObjectRef<platform::Text> highscore;
    platform::ObjectRef<SoundManager> SoundManagerRef;
    /// An advertising object that carries the tag "admob" itself.
    std::shared_ptr<platform::Template> admobPrefab;

    void Awake() override;
    void Start() override;
    /// Plays the tap sound and changes to the legacy gameplay scene behind a white fade.
    void OnClickStart();
};

}  // namespace game
