// The front screens' part of the state answer.
#include "game/frontend/FrontProbe.h"

#include <string>

#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/TournamentState.h"
#include "game/rules/Wallet.h"
#include "game/skins/CSVReader.h"
#include "game/store/ItemPurchase.h"
#include "game/tournament/TournamentManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Panel.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/Toggle.h"
#include "platform/render/ui/UiRect.h"
#include "platform/storage/JsonValue.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

using platform::JsonValue;

// The word ends up in the "item" member of a store offer, so renaming one here changes what a
// reader of the answer has to match. A value without a case comes out as "?" instead of stopping
// the answer.
const char* ItemName(ItemPurchase::Item item) {
    switch (item) {
        case ItemPurchase::Item::BOMB:
            return "BOMB";
        case ItemPurchase::Item::HEART:
            return "HEART";
        case ItemPurchase::Item::TORNADO:
            return "TORNADO";
        case ItemPurchase::Item::ALL:
            return "ALL";
    }
    return "?";
}

// Lists bare names in scene order. Two usable controls with the same name give two equal entries,
// so a reader cannot tell them apart from this list alone.
JsonValue Controls(const platform::Scene& scene) {
    JsonValue out = JsonValue::MakeArray();
    for (const auto& o : scene.Objects()) {
        if (!o->ActiveInHierarchy()) continue;
        const auto* b = o->GetBehaviour<platform::Button>();
        const auto* t = o->GetBehaviour<platform::Toggle>();
        // One usable component is enough, and the single test keeps an object that carries both a
        // button and a toggle from being listed twice. An active control that is not interactable
        // is left out.
        if ((b && b->interactable) || (t && t->interactable)) out.Push(o->Name());
    }
    return out;
}

/// The drawn size of a UI object against its size at rest (its local scale across).
double ScaleOf(const platform::SceneObject& o) {
    return o.GetTransform().LocalScale().x;
}

// Each active panel gets its own entry, so a panel nested under another active one is reported
// separately as well.
JsonValue Panels(const platform::Scene& scene) {
    JsonValue out = JsonValue::MakeArray();
    for (const auto& o : scene.Objects()) {
        if (!o->ActiveInHierarchy() || !o->GetBehaviour<platform::Panel>()) continue;
        JsonValue texts = JsonValue::MakeArray();
        // The panel's own text goes in first and even when it is empty, whereas the loop below
        // skips empty texts.
        if (const auto* own = o->GetBehaviour<platform::Text>()) texts.Push(own->text);
        for (const platform::Text* t : o->GetBehavioursInChildren<platform::Text>())
            if (!t->text.empty()) texts.Push(t->text);
        out.Push(JsonValue::MakeObject()
                     .Set("name", o->Name())
                     .Set("texts", std::move(texts))
                     .Set("scale", ScaleOf(*o)));
    }
    return out;
}

/// The UI objects whose tween (a panel's pop, a button's press spring, a coin counter's pop)
/// runs now, with the scale they are drawn at.
JsonValue Motion(const platform::Scene& scene) {
    JsonValue out = JsonValue::MakeArray();
    for (const GenericButtonTween* t : scene.FindBehaviours<GenericButtonTween>()) {
        const platform::SceneObject& o = t->Object();
        // Tweens also count only on objects with a UiRect; one playing on anything else in the
        // scene is passed over.
        if (!o.GetBehaviour<platform::UiRect>() || !t->IsPlaying()) continue;
        out.Push(JsonValue::MakeObject().Set("name", o.Name()).Set("scale", ScaleOf(o)));
    }
    return out;
}

// The first three members can be read without a manager and are therefore in every answer. The
// other three are added only while a manager instance exists, so their absence means "no manager
// here", not false or zero.
JsonValue Tournament() {
    JsonValue out = JsonValue::MakeObject()
                        .Set("windowOpen", TournamentManager::IsWindowOpen(platform::Clock::Now()))
                        .Set("joined", TournamentState::Joined())
                        .Set("finished", TournamentState::Finished());
    if (TournamentManager* t = TournamentManager::instance.Get()) {
        out.Set("timeLeft", t->time)
            .Set("countingDown", t->IsCountingDown())
            .Set("rewardWaiting", t->PendingReward());
    }
    return out;
}

// Reports every row the skin table yields, joined with the player's unlock flags; it needs no
// scene, so the list is there on any screen.
JsonValue Skins() {
    JsonValue out = JsonValue::MakeArray();
    for (const SkinCube& s : CSVReader::Instance().Read()) {
        // The flag is stored under the skin's `cube` string itself. A key never written reads as
        // 0, which means locked.
        const bool unlocked = platform::PlayerPrefs::GetInt(s.cube, 0) != 0;
        // A skin counts as buyable only while it is locked and its row has no description. A
        // stored 1 gives unlocked true and buyable false; a stored 0 with a description gives
        // false for both.
        out.Push(JsonValue::MakeObject()
                     .Set("name", s.nameCube)
                     .Set("cube", s.cube)
                     .Set("value", s.valueCube)
                     .Set("type", s.type)
                     .Set("price", s.price)
                     .Set("unlocked", unlocked)
                     .Set("buyable", !unlocked && s.description.empty()));
    }
    return out;
}

// The offers come from the scene's ItemPurchase behaviours, the three counts from the preference
// store. A scene without offers therefore gives an empty array but still the right counts.
JsonValue Store(const platform::Scene& scene) {
    JsonValue offers = JsonValue::MakeArray();
    for (const ItemPurchase* p : scene.FindBehaviours<ItemPurchase>(true))
        offers.Push(JsonValue::MakeObject()
                        .Set("name", p->Object().Name())
                        .Set("item", ItemName(p->item))
                        .Set("amount", p->amount)
                        .Set("price", p->price));
    return JsonValue::MakeObject()
        .Set("offers", std::move(offers))
        .Set("bombs", platform::PlayerPrefs::GetInt(GamePrefs::COUNTER_BOMB, 0))
        .Set("hearts", platform::PlayerPrefs::GetInt(GamePrefs::COUNTER_HEARTH, 0))
        .Set("tornadoes", platform::PlayerPrefs::GetInt(GamePrefs::COUNTER_TORNADO, 0));
}

}  // namespace

// Gathers the sections in one pass and sets each under its own key on the caller's object. With no
// current engine it returns early and leaves `state` untouched, so a reader must allow for the
// keys being absent.
void FrontProbe::Fill(JsonValue& state) {
    platform::EngineContext* engine = platform::EngineContext::Current();
    if (!engine) return;
    const platform::Scene& scene = engine->GetScene();
    // Both switches default to true, as the getters in StartSceneManager do. The defaults have to
    // stay equal, or a fresh preference store would be reported differently from what the start
    // screen shows.
    state.Set("controls", Controls(scene))
        .Set("panels", Panels(scene))
        .Set("motion", Motion(scene))
        .Set("balance", Wallet::Coins())
        .Set("switches", JsonValue::MakeObject()
                             .Set("music", GamePrefs::GetBool(GamePrefs::AUDIO_MUSIC, true))
                             .Set("sound", GamePrefs::GetBool(GamePrefs::AUDIO_SOUND, true)))
        .Set("tournament", Tournament())
        .Set("skins", Skins())
        .Set("store", Store(scene));
}

}  // namespace game
