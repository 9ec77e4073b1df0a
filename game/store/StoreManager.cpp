// The power-up store's purchases.
#include "game/store/StoreManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/play/ScoreManager.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/store/ItemPurchase.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ui/Text.h"

namespace game {

// Sells power-ups for coins and keeps the panel's labels in step with the wallet. BuyItem changes
// the wallet first, then rewrites the labels and starts two effects, the coin count-down and the
// enlarged counts, which Update carries on frame by frame. OnDisable cuts both short and leaves
// the final values behind. Balance and counts are read from Wallet each time, so only the progress
// of the effects is kept here.
platform::Instance<StoreManager> StoreManager::instance;

namespace {

using PowerUp = Wallet::PowerUp;

void Write(const platform::ObjectRef<platform::Text>& label, std::int32_t value) {
    if (platform::Text* t = label.Get()) t->text = std::to_string(value);
}

}  // namespace

void StoreManager::Start() {
    instance = this;
    SetPowerUpsUI();
    SetCoinsUI();
}

void StoreManager::BuyItem(const ItemPurchase& offer) {
    const std::int32_t balance = Wallet::Coins();
    // Subtracting in 64 bits keeps the test from overflowing. With 100 coins a price of 100 leaves
    // 0 and passes; with 99 coins it gives -1, and the purchase ends before the wallet changes.
    if (std::int64_t{balance} - offer.price < 0) {
        if (platform::SceneObject* d = dialogueText.Get()) d->SetActive(true);
        return;
    }
    Wallet::SetCoins(balance - offer.price);
    // One price for the bundle, which adds its amount of each.
    for (const PowerUp item : {PowerUp::BOMB, PowerUp::HEART, PowerUp::TORNADO}) {
        // The two enums are matched by number, so bomb, heart and tornado must keep equal values
        // in both.
        if (offer.item != ItemPurchase::Item::ALL &&
            static_cast<std::int32_t>(offer.item) != static_cast<std::int32_t>(item))
            continue;
        Wallet::AddCount(item, offer.amount);
        StartPop(item);
    }
    SetPowerUpsUI();
    SetCoinsUI();
    // Follows SetCoinsUI, which has just written the new balance into the same label; the step of
    // 0 seconds hands the label to the count-down now, not at the next Update.
    countDown.Start(static_cast<float>(balance), static_cast<float>(offer.price));
    countDown.Step(0, coinText.Get());
    if (GenericButtonTween* pop = coinPop.Get()) pop->Play();
    if (ScoreManager* score = ScoreManager::instance.Get()) score->PopCoins();
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCoins();
}

void StoreManager::Update() {
    const float dt = platform::Time::DeltaTime();
    countDown.Step(dt, coinText.Get());
    for (const PowerUp item : {PowerUp::BOMB, PowerUp::HEART, PowerUp::TORNADO}) {
        Pop& pop = pops_[static_cast<std::size_t>(item)];
        if (pop.left <= 0) continue;
        pop.left = std::max(0.0f, pop.left - dt);
        // x runs from 1 to 0 and is squared below, so the text shrinks fastest at first: at
        // popScale 1.6 with half the time left the factor is 1 + 0.6 * 0.25 = 1.15, and it ends at
        // 1.
        const float x = popSeconds > 0 ? pop.left / popSeconds : 0;
        if (platform::Text* t = CountText(item).Get())
            t->fontSize = pop.fontSize * (1 + (popScale - 1) * x * x);
    }
}

void StoreManager::OnDisable() {
    countDown.Stop();
    EndPops();
    Write(coinText, Wallet::Coins());
}

const platform::ObjectRef<platform::Text>& StoreManager::CountText(PowerUp item) const {
    switch (item) {
        case PowerUp::BOMB:
            return bombText;
        case PowerUp::HEART:
            return heartText;
        case PowerUp::TORNADO:
            break;
    }
    return tornadoText;
}

void StoreManager::StartPop(PowerUp item) {
    platform::Text* t = CountText(item).Get();
    if (!t) return;
    Pop& pop = pops_[static_cast<std::size_t>(item)];
    // Only a label at rest shows its own size. A second purchase during a pop would otherwise
    // record an enlarged size, say 64 for a label of 40, as the one to return to.
    if (pop.left <= 0) pop.fontSize = t->fontSize;
    pop.left = popSeconds;
    t->fontSize = pop.fontSize * popScale;
}

void StoreManager::EndPops() {
    for (const PowerUp item : {PowerUp::BOMB, PowerUp::HEART, PowerUp::TORNADO}) {
        Pop& pop = pops_[static_cast<std::size_t>(item)];
        if (pop.left <= 0) continue;
        // A zero time marks the pop as over, so Update leaves the restored size alone.
        pop.left = 0;
        if (platform::Text* t = CountText(item).Get()) t->fontSize = pop.fontSize;
    }
}

void StoreManager::SetPowerUpsUI() {
    Write(bombText, Wallet::Count(PowerUp::BOMB));
    Write(heartText, Wallet::Count(PowerUp::HEART));
    Write(tornadoText, Wallet::Count(PowerUp::TORNADO));
}

void StoreManager::SetCoinsUI() {
    Write(coinText, Wallet::Coins());
    // A running game shows the wallet too: its coin counter and, so its power-up buttons can
    // use a bought count at once, its power-up labels.
    if (ScoreManager* score = ScoreManager::instance.Get()) score->SetUICoin();
    if (CubeSpawnController* spawn = CubeSpawnController::instance.Get())
        spawn->ShowPowerUpCounts();
}

}  // namespace game
