// The advertising flow: reward windows after large merges, the loading overlay, the payment.
#include "game/ads/AdvertinsingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/ads/AdNetworkManager.h"
#include "game/play/GameplayManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// Carries a reward offer from a merge to its payment. OpenReward passes a cool-down gate, and
// after a delay SetType fills the window and rolls the power-up into type. Accepting or declining
// goes through PrepareRequest, which opens the rate panel, gives up or marks a request as pending.
// LoadingWindow polls a pending request from Update and hands it to AdNetworkManager as the kind
// named by rewardState. AddCounter adds counter pieces of type to the player's stock.
// StartLoadingWindow runs a separate count-down on the same timer, timingToLoading.
platform::Instance<AdvertinsingManager> AdvertinsingManager::instance;

namespace {

// Shown as "x2" in the window and added to the stock by AddCounter, both through counter.
constexpr int REWARD_COUNT = 2;
constexpr float WINDOW_DELAY = 1.0f;
constexpr int CHEESE_VALUE = 128;
// Doubles as the SetType case for a created cube and as the index of the plain cube in
// rewardSprites, so the two must stay equal.
constexpr int CREATED_CUBE_SPRITE = 3;

// A reference that yields no object is skipped, so callers need not check which parts of the
// window exist.
void SetShown(const platform::ObjectRef<platform::SceneObject>& o, bool shown) {
    if (platform::SceneObject* p = o.Get()) p->SetActive(shown);
}

void SetText(const platform::ObjectRef<platform::Text>& t, const std::string& text) {
    if (platform::Text* p = t.Get()) p->text = text;
}

/// The label on `object` or among its children.
platform::Text* LabelOf(platform::SceneObject* object) {
    if (!object) return nullptr;
    if (auto* t = object->GetBehaviour<platform::Text>()) return t;
    return object->GetBehaviourInChildren<platform::Text>(true);
}

/// A number with at most two decimals and no trailing zeros ("150", "137.5", "112.36").
std::string Percent(double v) {
    // A value that is not finite, such as a division by zero, is printed as 0 and ends up as "0%".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(v) ? v : 0.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zeros go first and the point after them: "150.00" becomes "150." and then "150". The
    // point stops the loop above, so the zero of 150 itself survives.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + "%";
}

// On any other platform PrepareRequest turns the request down and hides the overlay.
bool OnPhone() {
    return platform::Application::Platform() == platform::RuntimePlatform::Android;
}

AdNetworkManager* Network() {
    return AdNetworkManager::instance.Get();
}

GameplayManager* Gameplay() {
    return GameplayManager::instance.Get();
}

}  // namespace

void AdvertinsingManager::Awake() {
    instance = this;
    Advertising::instance = this;
    activeLoading = false;
    activeToShowWindow = true;
    timingToShowWindow = 0;
    timingToLoading = 0;
}

void AdvertinsingManager::Update() {
    ShowWindow();
    LoadingWindow();
    // A window still open when the game ends would stand in front of the game-over card, taking
    // its taps: the offer goes with the game (the cheese skin was given when its window opened).
    if (const GameplayManager* gm = Gameplay(); gm && gm->IsGameOver()) {
        SetShown(rewardUI, false);
        SetShown(rewardUICheese, false);
    }
}

// Runs the cool-down only while the gate is closed. The timer returns to zero on reopening, so the
// next cool-down starts from the full length.
void AdvertinsingManager::ShowWindow() {
    if (activeToShowWindow) return;
    timingToShowWindow += platform::Time::DeltaTime();
    if (timingToShowWindow > GameConstants::TIME_TO_SHOW_WINDOW_ADVERTINSING) {
        activeToShowWindow = true;
        timingToShowWindow = 0;
    }
}

void AdvertinsingManager::LoadingWindow() {
    // The wait is drawn only while a request is pending: a draw on every idle frame would shift
    // every later draw of the game's random source and change nothing anyone can see.
    if (!activeLoading) return;
    timingToLoading += platform::Time::DeltaTime();
    SetShown(loadWindow, true);
    SetShown(loadingCameraWindow, true);
    const float threshold = GameConstants::DrawAdvertisingLoadSeconds();
    // The ring fills and the percentage counts while the wait runs, so the overlay shows work;
    // the wait is drawn anew every frame, so the ring measures the longest one, 1 s.
    constexpr float LONGEST_WAIT = 1.0f;
    const float done = std::min(1.0f, timingToLoading / LONGEST_WAIT);
    if (platform::Image* bar = loadBar.Get()) bar->fillAmount = done;
    SetText(loadText, Percent(done * 100.0));
    AdNetworkManager* ads = Network();
    if (timingToLoading <= threshold || !ads ||
        !(ads->isLoadedInterstitialAd() || ads->isLoadedVideoAd()))
        return;
    activeLoading = false;
    timingToLoading = 0;
    if (rewardState == RewardState::VIDEO)
        ads->ShowRewardVideo();
    else
        ads->ShowInterstitialAd();
}

void AdvertinsingManager::OpenReward(int value) {
    // A reward window offers the phone's advertisements. The desktop has none, so a window there
    // would only stand in the way (in front of the game-over card, taking its taps); the first
    // 128 gives the cheese skin all the same.
    if (!OnPhone()) {
        if (value == CHEESE_VALUE) platform::PlayerPrefs::SetInt(GamePrefs::CHEESE_SKIN, 1);
        return;
    }
    if (!activeToShowWindow) return;
    valueCube = value;
    StartRoutine(ShowWindowReward(WINDOW_DELAY));
    activeToShowWindow = false;
}

platform::Routine AdvertinsingManager::ShowWindowReward(float time) {
    co_await platform::WaitForSeconds(time);
    // A game that ended during the wait shows its game-over card, and a window opened now would
    // stand in front of it taking its taps; the first 128 gives the cheese skin all the same.
    if (const GameplayManager* gm = Gameplay(); gm && gm->IsGameOver()) {
        if (valueCube == CHEESE_VALUE) platform::PlayerPrefs::SetInt(GamePrefs::CHEESE_SKIN, 1);
        co_return;
    }
    SetShown(rewardUI, true);
    counter = REWARD_COUNT;
    SetType(CREATED_CUBE_SPRITE);
}

// Fills the parts that all offers share. The chosen type is kept in the field because AddCounter
// later pays by it; values switches on the number labels and particles of a created cube.
void AdvertinsingManager::ChooseType(Cube::Type chosen, int it, int it_rewardImage,
                                     platform::Color color, bool values, const std::string& text,
                                     const std::string& countText) {
    type = chosen;
    // An index outside rewardSprites gives an empty sprite name instead of reading past the list.
    auto sprite = [this](int i) -> std::string {
        return i >= 0 && i < static_cast<int>(rewardSprites.size())
                   ? rewardSprites[static_cast<std::size_t>(i)]
                   : std::string();
    };
    if (platform::Image* image = rewardImage.Get()) {
        image->sprite = sprite(it);
        image->color = color;
    }
    if (platform::Image* image = rewardImageCube.Get()) image->sprite = sprite(it_rewardImage);
    SetShown(valueText, values);
    SetShown(particlesReward, values);
    SetShown(rewardObject, true);
    SetText(titleText, text);
    const std::string count = countText.empty() ? "" : "x" + countText;
    SetText(counterText, count);
    SetText(counterRewardText, count);
}

void AdvertinsingManager::SetType(int typeReward) {
    const std::string count = std::to_string(counter);
    switch (typeReward) {
        case 0:
            ChooseType(Cube::Type::BOMB, 0, 0, platform::Color::White(), false, "Get a Bomb!",
                       count);
            return;
        case 1:
            ChooseType(Cube::Type::HEART, 1, 1, platform::Color::White(), false, "Get a Hearth!",
                       count);
            return;
        case 2:
            ChooseType(Cube::Type::TORNADO, 2, 2, platform::Color::White(), false, "Get a Tornado!",
                       count);
            return;
        case CREATED_CUBE_SPRITE:
            break;
        default:
            return;
    }

    // The first window for a cube of 128 unlocks the cheese skin and leads to the rate panel.
    if (valueCube == CHEESE_VALUE) {
        if (platform::PlayerPrefs::GetInt(GamePrefs::CHEESE_SKIN, 0) == 0) {
            SetShown(rewardUI, false);
            SetShown(rewardUICheese, true);
            if (platform::SceneObject* button = buttonRewardCheese.Get()) {
                for (platform::SceneObject* child : button->Children()) child->SetActive(false);
                if (!button->Children().empty()) {
                    platform::SceneObject* first = button->Children().front();
                    first->SetActive(true);
                    if (platform::Text* label = LabelOf(first)) label->text = "Continue";
                }
            }
            platform::PlayerPrefs::SetInt(GamePrefs::CHEESE_SKIN, 1);
            rateWindow = true;
        }
    } else if (platform::SceneObject* button = buttonReward.Get()) {
        for (platform::SceneObject* child : button->Children()) child->SetActive(true);
        rateWindow = false;
        if (!button->Children().empty())
            if (platform::Text* label = LabelOf(button->Children().front())) label->text = "";
    } else {
        rateWindow = false;
    }

    static constexpr Cube::Type POWER_UPS[] = {Cube::Type::BOMB, Cube::Type::HEART,
                                               Cube::Type::TORNADO};
    const int chosen = platform::Random::Range(0, 3);
    const ColorFactory* colors = ColorFactory::instance.Get();
    const platform::Color color =
        colors ? colors->GetColorByValue(valueCube) : platform::Color::White();
    ChooseType(POWER_UPS[chosen], CREATED_CUBE_SPRITE, chosen, color, true, "Cube Create!", "");
    if (platform::Image* image = rewardImageCube.Get())
        image->sprite = chosen < static_cast<int>(rewardSprites.size())
                            ? rewardSprites[static_cast<std::size_t>(chosen)]
                            : std::string();
    SetText(counterRewardText, "x" + std::to_string(counter));
    // The cheese window gives the skin and leads to the rate panel; it pays no power-up, so it
    // shows none.
    const bool offersPowerUp = !rateWindow;
    if (platform::Image* image = rewardImageCube.Get()) image->Object().SetActive(offersPowerUp);
    if (platform::Text* text = counterRewardText.Get()) text->Object().SetActive(offersPowerUp);
    if (platform::SceneObject* values = valueText.Get())
        for (platform::Text* label : values->GetBehavioursInChildren<platform::Text>(true))
            label->text = std::to_string(valueCube);
}

bool AdvertinsingManager::PrepareRequest() {
    if (rateWindow && platform::PlayerPrefs::GetInt(GamePrefs::ONE_TIME_RATE, 1) != 0) {
        if (GameplayManager* gm = Gameplay()) SetShown(gm->ratePanel, true);
        rateWindow = false;
        return false;
    }
    const AdNetworkManager* ads = Network();
    if (!OnPhone() || !ads || !ads->isLoadedInterstitialAd()) {
        if (AdvertinsingManager* flow = instance.Get()) flow->HideLoading();
        return false;
    }
    activeLoading = true;
    return true;
}

// Shows nothing itself: it leaves the request for LoadingWindow, which starts the advertisement
// after the wait.
void AdvertinsingManager::ShowRewardVideo() {
    if (!PrepareRequest()) return;
    state = State::NONE;
    rewardState = RewardState::VIDEO;
}

void AdvertinsingManager::ShowInterstitialAdCloseReward() {
    if (!PrepareRequest()) return;
    state = State::CLOSE;
    rewardState = RewardState::INTERSTITIAL;
}

void AdvertinsingManager::ShowInterstitialAd() {
    if (AdNetworkManager* ads = Network()) ads->ShowInterstitialAd();
}

// Sets the request directly, without the checks of PrepareRequest: active true makes LoadingWindow
// start waiting, false drops a pending request.
void AdvertinsingManager::SetReward(bool active, State newState, RewardState newRewardState) {
    activeLoading = active;
    state = newState;
    rewardState = newRewardState;
}

bool AdvertinsingManager::InterstitialReady() const {
    const AdNetworkManager* ads = Network();
    return ads && ads->isLoadedInterstitialAd();
}

void AdvertinsingManager::RequestInterstitial(After then) {
    activeLoading = true;
    state = then == After::HOME ? State::HOME : State::RESTART;
    rewardState = RewardState::INTERSTITIAL;
}

void AdvertinsingManager::AddCounter() {
    // Power-ups are paid only into a running game, which shows them at once.
    if (!Gameplay()) return;
    Wallet::PowerUp item{};
    switch (type) {
        case Cube::Type::BOMB:
            item = Wallet::PowerUp::BOMB;
            break;
        case Cube::Type::HEART:
            item = Wallet::PowerUp::HEART;
            break;
        case Cube::Type::TORNADO:
            item = Wallet::PowerUp::TORNADO;
            break;
        default:
            return;
    }
    Wallet::AddCount(item, counter);
    if (CubeSpawnController* spawn = CubeSpawnController::instance.Get())
        spawn->ShowPowerUpCounts();
}

void AdvertinsingManager::StartLoadingWindow(float) {
    StartRoutine(CountDown());
}

platform::Routine AdvertinsingManager::CountDown() {
    timingToLoading = 0;
    float threshold = GameConstants::DrawAdvertisingLoadSeconds();
    while (timingToLoading < threshold) {
        co_await platform::WaitForSeconds(1.0f);
        timingToLoading += 1;
        const float r = GameConstants::DrawAdvertisingLoadSeconds();
        SetText(loadText, Percent(timingToLoading * 100.0 / r));
        const float fill = GameConstants::DrawAdvertisingLoadSeconds();
        if (platform::Image* bar = loadBar.Get())
            bar->fillAmount = std::min(1.0f, timingToLoading / fill);
        threshold = GameConstants::DrawAdvertisingLoadSeconds();
    }
    if (AdNetworkManager* ads = Network()) ads->ShowRewardVideo();
    co_await platform::WaitForSeconds(2.0f);
    HideLoading();
}

void AdvertinsingManager::HideLoading() {
    SetShown(loadWindow, false);
    SetShown(loadingCameraWindow, false);
}

}  // namespace game
