// Decides when an advertisement is requested and pays what the player earns by watching one.
#pragma once

#include <string>
#include <vector>

#include "game/board/Cube.h"
#include "game/play/Advertising.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
class Image;
}  // namespace platform

namespace game {

/// The advertising flow of the gameplay scene: the reward window after a large merge, its 45 s
/// cool-down, the loading overlay before an advertisement, and the payment of the reward.
/// Main thread only.
class AdvertinsingManager : public Advertising {
public:
    /// What happens when the next interstitial closes.
    enum class State { RESTART = 0, HOME = 1, CLOSE = 2, NONE = 3 };
    /// Which advertisement the pending request shows.
    enum class RewardState { VIDEO = 0, INTERSTITIAL = 1 };

    static platform::Instance<AdvertinsingManager> instance;

    State state = State::RESTART;
    RewardState rewardState = RewardState::VIDEO;
    /// The regular reward window, and the first-time variant that leads to the rate panel.
    platform::ObjectRef<platform::SceneObject> rewardUI;
    platform::ObjectRef<platform::SceneObject> rewardUICheese;
    /// How many power-ups the reward pays.
    int counter = 0;
    /// "x" + count beside the title.
    platform::ObjectRef<platform::Text> counterText;
    platform::ObjectRef<platform::Text> titleText;
    platform::ObjectRef<platform::SceneObject> rewardObject;
    /// "x" + count beside the power-up picture.
    platform::ObjectRef<platform::Text> counterRewardText;
    platform::ObjectRef<platform::Image> rewardImageCube;
    /// Labels that show the created cube's value.
    platform::ObjectRef<platform::SceneObject> valueText;
    platform::ObjectRef<platform::SceneObject> particlesReward;
    /// The power-up, or the created cube tinted with its colour.
    platform::ObjectRef<platform::Image> rewardImage;
    /// Bomb, heart, tornado, plain cube.
    std::vector<std::string> rewardSprites;
    /// The power-up the reward pays; NORMAL pays nothing.
    Cube::Type type = Cube::Type::NORMAL;
    /// The accept controls of the two windows; their first child holds a label.
    platform::ObjectRef<platform::SceneObject> buttonReward;
    platform::ObjectRef<platform::SceneObject> buttonRewardCheese;
    float timingToShowWindow = 0;
    /// A reward window may open.
    bool activeToShowWindow = true;
    float timingToLoading = 0;
    /// An advertisement request is pending behind the loading overlay.
    bool activeLoading = false;
    platform::ObjectRef<platform::Image> loadBar;
    platform::ObjectRef<platform::Text> loadText;
    /// The loading overlay and its companion; the adapter hides both when an advertisement ends.
    platform::ObjectRef<platform::SceneObject> loadWindow;
    platform::ObjectRef<platform::SceneObject> loadingCameraWindow;
    /// The merged value that opened the window.
    int valueCube = 0;
    /// The next accept or decline opens the rate panel instead of an advertisement.
    bool rateWindow = false;

    int Counter() const { return counter; }
    void Counter(int value) { counter = value; }

    void Awake() override;
    void Update() override;

    /// After a merge into `value`: opens the reward window 1 s later unless it is cooling down.
    void OpenReward(int value) override;
    bool InterstitialReady() const override;
    void RequestInterstitial(After then) override;
    /// Lays the window out: 0 bomb, 1 heart, 2 tornado, 3 the created cube; others do nothing.
    void SetType(int typeReward);
    /// The window's accept control: a rewarded advertisement, or the rate panel.
    void ShowRewardVideo();
    /// The window's decline control: an interstitial, or the rate panel.
    void ShowInterstitialAdCloseReward();
    /// An interstitial at once, with no checks.
    void ShowInterstitialAd();
    void SetReward(bool active, State state, RewardState rewardState);
    /// The rewarded advertisement paid out: adds the offered power-ups.
    void AddCounter();
    /// A one-step count-down on the overlay, then a rewarded advertisement.
    void StartLoadingWindow(float countdownValue);
    /// Hides the loading overlay and its companion.
    void HideLoading();

private:
    void ShowWindow();
    void LoadingWindow();
    platform::Routine ShowWindowReward(float time);
    platform::Routine CountDown();
    void ChooseType(Cube::Type chosen, int it, int it_rewardImage, platform::Color color,
                    bool values, const std::string& text, const std::string& countText);
    /// Shared by accept and decline; false when the rate panel or a missing advertisement ended
    /// the request.
    bool PrepareRequest();
};

}  // namespace game
