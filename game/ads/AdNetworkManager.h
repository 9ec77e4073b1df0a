// The game's one contact with the advertising network.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace game {

/// Answers whether advertisements are ready and forwards show requests; its object survives
/// scene changes so its event handlers outlive the scene that asked.
class AdNetworkManager : public platform::Behaviour {
public:
    static platform::Instance<AdNetworkManager> instance;

    void Awake() override;

    /// True when an interstitial can be shown now.
    bool isLoadedInterstitialAd() const;
    /// True when a rewarded advertisement can be shown now.
    bool isLoadedVideoAd() const;
    void ShowInterstitialAd();
    void ShowRewardVideo();
};

}  // namespace game
