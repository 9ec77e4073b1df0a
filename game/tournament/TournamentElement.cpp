// The tournament panel.
#include "game/tournament/TournamentElement.h"

#include "platform/render/ui/Text.h"

namespace game {

void TournamentElement::Show(const std::string& text) {
    if (platform::Text* t = description.Get()) t->text = text;
}

}  // namespace game
