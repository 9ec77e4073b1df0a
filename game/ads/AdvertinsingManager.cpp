// Advertising flow: registration only for now; windows and payments come with the ad work.
#include "game/ads/AdvertinsingManager.h"

namespace game {

platform::Instance<AdvertinsingManager> AdvertinsingManager::instance;

void AdvertinsingManager::Awake() {
    instance = this;
    activeLoading = false;
}

void AdvertinsingManager::OpenReward(int) {}

void AdvertinsingManager::AddCounter() {}

}  // namespace game
