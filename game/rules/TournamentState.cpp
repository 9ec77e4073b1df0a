// The tournament's flags in the preference store.
#include "game/rules/TournamentState.h"

#include "game/rules/GamePrefs.h"

namespace game {

bool TournamentState::Joined() {
    return GamePrefs::GetBool(GamePrefs::TOURNAMENT_START, false);
}
void TournamentState::SetJoined(bool value) {
    GamePrefs::SetBool(GamePrefs::TOURNAMENT_START, value);
}

bool TournamentState::Finished() {
    return GamePrefs::GetBool(GamePrefs::TOURNAMENT_FINISH, false);
}
void TournamentState::SetFinished(bool value) {
    GamePrefs::SetBool(GamePrefs::TOURNAMENT_FINISH, value);
}

}  // namespace game
