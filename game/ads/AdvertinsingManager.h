// Decides when an advertisement is requested and pays what the player earns by watching one.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
}

namespace game {

/// The advertising flow of the gameplay scene: reward windows after large merges, the loading
/// overlay before an advertisement, and the pending action of an interstitial.
class AdvertinsingManager : public platform::Behaviour {
public:
    /// What happens when the next interstitial closes.
    enum class State { RESTART = 0, HOME = 1, CLOSE = 2, NONE = 3 };
    /// Which advertisement the pending request shows.
    enum class RewardState { VIDEO = 0, INTERSTITIAL = 1 };

    static platform::Instance<AdvertinsingManager> instance;

    State state = State::RESTART;
    RewardState rewardState = RewardState::VIDEO;
    /// An advertisement request is pending behind the loading overlay.
    bool activeLoading = false;
    /// The loading overlay and its companion; the adapter hides both when an advertisement closes.
    platform::ObjectRef<platform::SceneObject> loadWindow;
    platform::ObjectRef<platform::SceneObject> loadingCameraWindow;
    platform::ObjectRef<platform::SceneObject> rewardUI;

    void Awake() override;

    /// After a merge into `value`: opens the reward window 1 s later unless it is cooling down.
    void OpenReward(int value);
    /// The rewarded advertisement paid out: adds the offered power-ups.
    void AddCounter();
};

}  // namespace game
