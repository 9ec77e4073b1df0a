// The message pop-up (placeholder).
#include "game/presentation/PopUpDialogueText.h"

namespace game {

platform::ObjectRef<PopUpDialogueText> PopUpDialogueText::instance;

void PopUpDialogueText::Show(const std::string&) {}
void PopUpDialogueText::Hide() {}
void PopUpDialogueText::Start() { instance = this; }

}  // namespace game
