// The one-line message pop-up shared by the screens.
#include "game/presentation/PopUpDialogueText.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Text.h"

namespace game {

// Start registers the shared instance and hides the panel; Show and Hide then toggle that panel,
// and each reference is tested separately, so a missing label still lets the panel open.
platform::Instance<PopUpDialogueText> PopUpDialogueText::instance;

void PopUpDialogueText::Start() {
    instance = this;
    Hide();
}

void PopUpDialogueText::Show(const std::string& text) {
    if (platform::SceneObject* panel = background.Get()) panel->SetActive(true);
    if (platform::Text* label = dialogue.Get()) label->text = text;
}

void PopUpDialogueText::Hide() {
    if (platform::SceneObject* panel = background.Get()) panel->SetActive(false);
}

}  // namespace game
