// The tournament panel.
#include "game/tournament/TournamentElement.h"

#include "game/tournament/TournamentManager.h"
#include "platform/render/ui/Text.h"

namespace game {

// Writes the panel's text, and asks the tournament manager to pay when the panel is disabled,
// which does nothing unless a reward is waiting.
void TournamentElement::Show(const std::string& text) {
    if (platform::Text* t = description.Get()) t->text = text;
}

void TournamentElement::OnDisable() {
    if (TournamentManager* manager = TournamentManager::instance.Get()) manager->CollectReward();
}

}  // namespace game
