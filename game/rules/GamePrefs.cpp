// Flags kept in integer preferences.
#include "game/rules/GamePrefs.h"

#include "platform/storage/PreferenceStore.h"

namespace game {

// Keeps flags as integers: a stored 2 or -1 reads as true, while writing only ever produces 1 or
// 0.
bool GamePrefs::GetBool(std::string_view pref, bool defaultValue) {
    return platform::PlayerPrefs::GetInt(pref, defaultValue ? 1 : 0) != 0;
}

void GamePrefs::SetBool(std::string_view pref, bool value) {
    platform::PlayerPrefs::SetInt(pref, value ? 1 : 0);
}

}  // namespace game
