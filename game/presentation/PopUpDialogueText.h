// The one-line message pop-up shared by the screens.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

/// Shows a short message on `background` until its close control hides it. Registers
/// `instance` and hides itself at scene start.
class PopUpDialogueText : public platform::Behaviour {
public:
    static platform::Instance<PopUpDialogueText> instance;

    platform::ObjectRef<platform::Text> dialogue;
    /// The pop-up panel, the text included.
    platform::ObjectRef<platform::SceneObject> background;

    void Show(const std::string& text);
    void Hide();

    void Start() override;
};

}  // namespace game
