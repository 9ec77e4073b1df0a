// Random draws and the store-backed values of GameConstants.
#include "game/rules/GameConstants.h"

#include "game/rules/GamePrefs.h"
#include "platform/engine/Random.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

void GameConstants::ResetTuning() {
    FORWARD_FORCE_STRENGTH_FOR_CUBE.Reset();
    UP_FORCE_STRENGTH_FOR_CUBE.Reset();
    PUSH_FORCE_STRENGTH_FOR_CUBE.Reset();
    TIME_TO_PUSH.Reset();
}

float GameConstants::PUSH_FORCE_TORQUE_FOR_CUBE_TORNADO() {
    return static_cast<float>(platform::Random::Range(200, 300));
}

float GameConstants::TIME_TO_LOADING_ADVERTINSING() {
    return platform::Random::Range(0.5f, 1.0f);
}

bool GameConstants::ACTIVE_TOURNAMENT() {
    return GamePrefs::GetBool(GamePrefs::TOURNAMENT_START, false);
}
void GameConstants::ACTIVE_TOURNAMENT(bool value) {
    GamePrefs::SetBool(GamePrefs::TOURNAMENT_START, value);
}

bool GameConstants::FINISH_TOURNAMENT() {
    return GamePrefs::GetBool(GamePrefs::TOURNAMENT_FINISH, false);
}
void GameConstants::FINISH_TOURNAMENT(bool value) {
    GamePrefs::SetBool(GamePrefs::TOURNAMENT_FINISH, value);
}

GameConstants::GAME_MODE GameConstants::gameMode() {
    return static_cast<GAME_MODE>(platform::PlayerPrefs::GetInt(GamePrefs::GAME_MODE, 0));
}
void GameConstants::gameMode(GAME_MODE value) {
    platform::PlayerPrefs::SetInt(GamePrefs::GAME_MODE, static_cast<std::int32_t>(value));
}

}  // namespace game
