// The advertising adapter: the network's events turned into the game's actions.
#include "game/ads/AdNetworkManager.h"

#include "game/ads/AdvertinsingManager.h"
#include "game/play/GameplayManager.h"
#include "game/rules/GameScenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Fade.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"

namespace game {

// Passes the game's advertisement requests to the network and turns the events that come back into
// changes in the running scene. Each show request first records which advertising flow asked; the
// later event goes through Requester, which yields that flow only while it is still the current
// one. A closed or failed interstitial then continues by the flow's state, while a rewarded
// advertisement pays through AddCounter. Awake must bind the handlers before events can arrive,
// and Update ends a field change whose gameplay manager has gone.
platform::Instance<AdNetworkManager> AdNetworkManager::instance;

namespace {

platform::AdNetwork& Network() {
    return platform::Engine::Current().GetServices().Ads();
}

// Used only for the log lines. A value outside the four enumerators falls past the switch and
// gives an empty name.
const char* EventName(platform::AdEventType t) {
    switch (t) {
        case platform::AdEventType::Error:
            return "Error";
        case platform::AdEventType::Opened:
            return "Opened";
        case platform::AdEventType::Closed:
            return "Closed";
        case platform::AdEventType::Reward:
            return "Reward";
    }
    return "";
}

// Looked up at each call and not kept, because every AdvertinsingManager puts itself into the
// instance when it awakes. Null when there is none.
AdvertinsingManager* Flow() {
    return AdvertinsingManager::instance.Get();
}

}  // namespace

void AdNetworkManager::Awake() {
    platform::AdNetwork& ads = Network();
    ads.Initialise();
    // A later copy stops here, after Initialise has run again but before it can replace the
    // instance or the handlers.
    if (instance) return;
    instance = this;
    Object().SetSurvivesSceneChange(true);
    // Bound once, to the adapter that lives for the run; a copy made by a later scene never
    // takes the handlers over.
    const platform::ObjectRef<AdNetworkManager> self(this);
    // The handler captures the reference and the member pointer by value, since it outlives this
    // call. An event that arrives after the adapter has gone is dropped.
    auto bind = [self](void (AdNetworkManager::*handler)(const platform::AdEvent&)) {
        return [self, handler](const platform::AdEvent& e) {
            if (AdNetworkManager* me = self.Get()) (me->*handler)(e);
        };
    };
    ads.SetHandler(platform::AdFormat::Banner, bind(&AdNetworkManager::OnBanner));
    ads.SetHandler(platform::AdFormat::Rewarded, bind(&AdNetworkManager::OnRewarded));
    ads.SetHandler(platform::AdFormat::Interstitial, bind(&AdNetworkManager::OnInterstitial));
}

void AdNetworkManager::Start() {
    // Without this check a later copy would ask for the banner a second time.
    if (instance.Get() != this) return;
    Network().SetConsent(true);
    Network().ShowBanner(platform::BannerPlacement::Bottom);
}

void AdNetworkManager::Update() {
    // A field change started for a scene ends with it.
    if (fieldChange_ != 0 && !fieldChangeFor_) {
        StopRoutine(fieldChange_);
        fieldChange_ = 0;
    }
}

bool AdNetworkManager::isLoadedInterstitialAd() const {
    return Network().IsInterstitialLoaded();
}

bool AdNetworkManager::isLoadedVideoAd() const {
    return Network().IsRewardedLoaded();
}

void AdNetworkManager::ShowInterstitialAd() {
    // Recorded before the request, so even an event raised during the call finds its requester.
    // With no current flow the reference is empty and events are only logged.
    interstitialFor_ = Flow();
    Network().ShowInterstitial();
}

void AdNetworkManager::ShowRewardVideo() {
    rewardedFor_ = Flow();
    Network().ShowRewarded();
}

void AdNetworkManager::Line(const std::string& text) const {
    platform::Log::Info(Network().LogTag() + " " + text);
}

// Gives null in two cases: the flow that asked no longer exists, or another flow has since become
// the current one.
AdvertinsingManager* AdNetworkManager::Requester(
    const platform::ObjectRef<AdvertinsingManager>& asked) const {
    AdvertinsingManager* flow = asked.Get();
    return flow && flow == Flow() ? flow : nullptr;
}

void AdNetworkManager::HideOverlay(const platform::ObjectRef<AdvertinsingManager>& asked) const {
    if (AdvertinsingManager* flow = Requester(asked)) flow->HideLoading();
}

void AdNetworkManager::OnInterstitial(const platform::AdEvent& e) {
    Line(std::string("InterstitialAdDelegate:") + EventName(e.type) + "\n" + e.error);
    switch (e.type) {
        case platform::AdEventType::Error: {
            Line("Interstital ad error, " + e.error);
            // Nothing will close this advertisement, so what its close would have done happens
            // now: the overlay goes, and a new field or the way home still follows.
            AdvertinsingManager* flow = Requester(interstitialFor_);
            if (!flow) return;
            flow->HideLoading();
            // RESTART and HOME leave the switch and share the path of a normal close; CLOSE and
            // NONE need nothing beyond the hidden overlay.
            if (flow->state == AdvertinsingManager::State::RESTART ||
                flow->state == AdvertinsingManager::State::HOME)
                break;
            return;
        }
        case platform::AdEventType::Opened:
            Line("Interstital ad has been shown.");
            return;
        case platform::AdEventType::Closed:
            Line("Interstital ad has been closed.");
            break;
        case platform::AdEventType::Reward:
            return;
    }
    AdvertinsingManager* flow = Requester(interstitialFor_);
    if (!flow) return;
    // The state is read when the event arrives, not when the advertisement was requested.
    switch (flow->state) {
        case AdvertinsingManager::State::RESTART: {
            flow->HideLoading();
            GameplayManager* gm = GameplayManager::instance.Get();
            if (!gm) return;
            // The routine runs on this adapter, which outlives the scene, so the scene's end alone
            // would not stop it. Remembering the manager lets Update notice that it has gone.
            fieldChangeFor_ = gm;
            fieldChange_ = StartRoutine(gm->ChangeField());
            return;
        }
        case AdvertinsingManager::State::HOME:
            platform::Fade::LoadScene(GameScenes::MAIN_SCENE_START, platform::Color::White());
            return;
        case AdvertinsingManager::State::CLOSE:
            flow->HideLoading();
            return;
        case AdvertinsingManager::State::NONE:
            return;
    }
}

void AdNetworkManager::OnRewarded(const platform::AdEvent& e) {
    Line(std::string("RewardVideoDelegate:") + EventName(e.type) + "\n" + e.error);
    switch (e.type) {
        case platform::AdEventType::Error:
            Line("Reward video ad error, " + e.error);
            // With no advertisement on screen nothing else would take the overlay away.
            HideOverlay(rewardedFor_);
            return;
        case platform::AdEventType::Opened:
            Line("Reward video ad has shown successful.");
            return;
        case platform::AdEventType::Closed:
            HideOverlay(rewardedFor_);
            Line("Reward video ad has been closed.");
            return;
        case platform::AdEventType::Reward:
            Line("Reward video ad reward, give rewards to the player.");
            // Payment hangs on this event alone; closing early pays nothing. With counter 2 and
            // type BOMB, AddCounter adds two bombs.
            if (AdvertinsingManager* flow = Requester(rewardedFor_)) flow->AddCounter();
            return;
    }
}

void AdNetworkManager::OnBanner(const platform::AdEvent& e) {
    Line(std::string("BannerdDelegate:") + EventName(e.type) + "\n" + e.error);
    switch (e.type) {
        case platform::AdEventType::Error:
            Line("Banner ad error, " + e.error);
            // Start asked for the bottom edge; after an error the request is repeated with the
            // default placement. Banner events belong to no flow, so no requester is checked.
            Network().ShowBanner(platform::BannerPlacement::Default);
            return;
        case platform::AdEventType::Opened:
            Line("Banner ad has been shown.");
            return;
        case platform::AdEventType::Closed:
            Line("Banner ad has been closed.");
            return;
        case platform::AdEventType::Reward:
            return;
    }
}

}  // namespace game
