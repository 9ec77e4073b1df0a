// The tournament panel: its text and its three buttons.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

/// Sits on the panel object; the tournament behaviour shows and hides the panel and its buttons
/// and writes `description`.
class TournamentElement : public platform::Behaviour {
public:
    platform::ObjectRef<platform::Text> description;
    /// Joins the tournament.
    platform::ObjectRef<platform::Button> startButton;
    /// Closes the panel; after a result, also collects the reward.
    platform::ObjectRef<platform::Button> closeButton;
    /// Shown with a result; collects the reward.
    platform::ObjectRef<platform::Button> finishButton;

    void Show(const std::string& text);
    /// A result is paid however its panel goes away: the back key would otherwise lose the
    /// coins it announced.
    void OnDisable() override;
};

}  // namespace game
