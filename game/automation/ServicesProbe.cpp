// The services' part of the state answer.
#include "game/automation/ServicesProbe.h"

#include <string>

#include "game/ads/AdvertinsingManager.h"
#include "game/automation/SceneManagers.h"
#include "game/services/GP_Manager.h"
#include "game/services/Rate.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedGameServices.h"
#include "platform/storage/JsonValue.h"

namespace game {

namespace {

using platform::JsonValue;

// Adds to the state answer what the advertising flow and the panels show and what the services
// have recorded. Managers are found through their instance fields and panels count as open only
// when active in the hierarchy, so a missing object and a hidden one read the same. Fill fetches
// the engine's services once and hands them to the helpers, each of which builds one JSON value;
// nothing here changes the game.
bool Shown(const platform::ObjectRef<platform::SceneObject>& o) {
    return o && o->ActiveInHierarchy();
}

// Names only the three power-ups a reward can offer; any other cube type reads "NONE", unlike the
// full list of names in the game probe.
const char* TypeName(Cube::Type t) {
    switch (t) {
        case Cube::Type::BOMB:
            return "BOMB";
        case Cube::Type::HEART:
            return "HEART";
        case Cube::Type::TORNADO:
            return "TORNADO";
        default:
            return "NONE";
    }
}

JsonValue Advertisement(platform::Services& s) {
    const platform::AdScreen screen = s.Ads().Screen();
    // Stays default-constructed unless a full-screen advertisement is up. Any format other than
    // Rewarded is then reported as "interstitial".
    JsonValue full;
    if (screen.fullScreen)
        full = *screen.fullScreen == platform::AdFormat::Rewarded ? "rewarded" : "interstitial";
    return JsonValue::MakeObject().Set("banner", screen.banner).Set("fullScreen", std::move(full));
}

const AdvertinsingManager* AdvertisingFlow() {
    return AdvertinsingManager::instance.Get();
}

JsonValue RewardWindow() {
    const AdvertinsingManager* flow = AdvertisingFlow();
    if (!flow) return {};
    // The cheese window is tested first and decides the kind, so if both windows were active the
    // answer would be "cheese".
    const bool cheese = Shown(flow->rewardUICheese);
    // With neither window showing, the flow's title, type and counter are left out, since they may
    // still hold values from an earlier offer.
    if (!cheese && !Shown(flow->rewardUI)) return {};
    return JsonValue::MakeObject()
        .Set("kind", cheese ? "cheese" : "regular")
        .Set("title", flow->titleText ? flow->titleText->text : "")
        .Set("offer", TypeName(flow->type))
        .Set("count", flow->counter)
        .Set("value", flow->valueCube);
}

JsonValue RatePanel() {
    const GameplayManager* gm = automation::Flow();
    // Shown also proves that the panel reference is set, so the GetBehaviour call below can follow
    // it without another null check.
    if (!gm || !Shown(gm->ratePanel)) return {};
    const Rate* rate = gm->ratePanel->GetBehaviour<Rate>();
    // False covers both a panel that is not showing its thanks and one that has no Rate behaviour.
    return JsonValue::MakeObject().Set("thanks", rate && Shown(rate->rateThanks));
}

// Each list keeps the order in which the service records hold it. An empty list is still written
// as an array, so a script can loop over it without testing for the key.
JsonValue Records(platform::Services& s) {
    const platform::ServiceRecords& r = s.Records();
    JsonValue achievements = JsonValue::MakeArray();
    for (const auto& a : r.Achievements())
        achievements.Push(JsonValue::MakeObject().Set("id", a.id).Set("progress", a.progress));
    JsonValue scores = JsonValue::MakeArray();
    for (const auto& sc : r.Scores())
        scores.Push(
            JsonValue::MakeObject().Set("leaderboard", sc.leaderboard).Set("score", sc.score));
    JsonValue notifications = JsonValue::MakeArray();
    for (const auto& n : r.Notifications())
        notifications.Push(JsonValue::MakeObject()
                               .Set("id", n.id)
                               .Set("text", n.notification.text)
                               .Set("fireTime", n.notification.fireTime.ToIso()));
    JsonValue reports = JsonValue::MakeArray();
    for (const auto& rep : r.Reports())
        reports.Push(JsonValue::MakeObject()
                         .Set("levelComplete", rep.levelComplete)
                         .Set("score", rep.score));
    const GP_Manager* signIn = GP_Manager::instance.Get();
    // This pointer can be null, and the last screen is then given as an empty string.
    const platform::SimulatedGameServices* games = s.SimulatedGames();
    return JsonValue::MakeObject()
        .Set("signedIn", signIn && signIn->isConnectedToGooglePlayServices)
        .Set("screen", games ? games->LastScreen() : std::string())
        .Set("achievements", std::move(achievements))
        .Set("scores", std::move(scores))
        .Set("notifications", std::move(notifications))
        .Set("reports", std::move(reports));
}

}  // namespace

void ServicesProbe::Fill(JsonValue& state) {
    platform::Engine& engine = platform::Engine::Current();
    platform::Services& services = engine.GetServices();
    const AdvertinsingManager* flow = AdvertisingFlow();
    // The panel is looked up by object name, inactive ones included, so renaming it in the scene
    // makes this read false for good. Being found is not enough: it must also be active to count
    // as open.
    const platform::SceneObject* tuning = engine.GetScene().FindIncludingInactive("SettingPanel");
    state.Set("advertisement", Advertisement(services))
        .Set("rewardWindow", RewardWindow())
        .Set("loading", flow && Shown(flow->loadWindow))
        .Set("ratePanel", RatePanel())
        .Set("tuningPanel", tuning && tuning->ActiveInHierarchy())
        .Set("services", Records(services));
}

}  // namespace game
