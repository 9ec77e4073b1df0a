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

float GameConstants::DrawTornadoTorque() {
    return static_cast<float>(platform::Random::Range(200, 300));
}

float GameConstants::DrawAdvertisingLoadSeconds() {
    return platform::Random::Range(0.5f, 1.0f);
}

GameConstants::GAME_MODE GameConstants::gameMode() {
    // Asked by the spawn every frame; kept between writes.
    static const platform::KeptPref mode{GamePrefs::GAME_MODE, 0};
    return static_cast<GAME_MODE>(mode.Get());
}
void GameConstants::gameMode(GAME_MODE value) {
    platform::PlayerPrefs::SetInt(GamePrefs::GAME_MODE, static_cast<std::int32_t>(value));
}

}  // namespace game
