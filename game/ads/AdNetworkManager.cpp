// Advertising adapter: nothing ever loads until the network binding arrives.
#include "game/ads/AdNetworkManager.h"

#include "platform/engine/SceneObject.h"

namespace game {

platform::Instance<AdNetworkManager> AdNetworkManager::instance;

void AdNetworkManager::Awake() {
    if (!instance) {
        instance = this;
        Object().SetSurvivesSceneChange(true);
    }
}

bool AdNetworkManager::isLoadedInterstitialAd() const {
    return false;
}

bool AdNetworkManager::isLoadedVideoAd() const {
    return false;
}

void AdNetworkManager::ShowInterstitialAd() {}

void AdNetworkManager::ShowRewardVideo() {}

}  // namespace game
