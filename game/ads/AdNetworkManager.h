// The game's one contact with the advertising network.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
struct AdEvent;
}

namespace game {

class AdvertinsingManager;
class GameplayManager;

/// Answers whether advertisements are ready, forwards show requests and turns the network's
/// events into game actions. The first one survives scene changes and is the only one that
/// listens to the network, so each event is handled once. An event acts only on the scene that
/// asked for the advertisement: once that scene has gone, a reward pays nothing and a field
/// change does not start, and a field change it runs for a scene stops with that scene.
class AdNetworkManager : public platform::Behaviour {
public:
    static platform::Instance<AdNetworkManager> instance;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// True when an interstitial can be shown now.
    bool isLoadedInterstitialAd() const;
    /// True when a rewarded advertisement can be shown now.
    bool isLoadedVideoAd() const;
    void ShowInterstitialAd();
    void ShowRewardVideo();

private:
    void OnInterstitial(const platform::AdEvent& e);
    void OnRewarded(const platform::AdEvent& e);
    void OnBanner(const platform::AdEvent& e);
    void Line(const std::string& text) const;
    /// The advertising flow of the scene that asked, if that scene is still the running one.
    AdvertinsingManager* Requester(const platform::ObjectRef<AdvertinsingManager>& asked) const;
    void HideOverlay(const platform::ObjectRef<AdvertinsingManager>& asked) const;

    platform::ObjectRef<AdvertinsingManager> interstitialFor_;
    platform::ObjectRef<AdvertinsingManager> rewardedFor_;
    /// The field change this adapter runs for a scene, and the manager of that scene.
    platform::RoutineId fieldChange_ = 0;
    platform::ObjectRef<GameplayManager> fieldChangeFor_;
};

}  // namespace game
