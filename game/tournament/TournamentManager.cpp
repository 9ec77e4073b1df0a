// Tournament: registration only for now; the schedule and payments come with the tournament work.
#include "game/tournament/TournamentManager.h"

namespace game {

platform::Instance<TournamentManager> TournamentManager::instance;

void TournamentManager::Start() {
    instance = this;
}

void TournamentManager::Win() {}

}  // namespace game
