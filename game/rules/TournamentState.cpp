// The tournament's flags in the preference store.
#include "game/rules/TournamentState.h"

#include "game/rules/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

bool TournamentState::Joined() {
    // Asked by the tournament panel every frame; kept between writes.
    static const platform::KeptPref joined{GamePrefs::TOURNAMENT_START, 0};
    return joined.Get() != 0;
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
