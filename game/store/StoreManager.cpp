// The power-up store's purchases.
#include "game/store/StoreManager.h"

#include <cstdint>
#include <string>

#include "game/play/ScoreManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/store/ItemPurchase.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Text.h"

namespace game {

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
    if (std::int64_t{Wallet::Coins()} - offer.price < 0) {
        if (platform::SceneObject* d = dialogueText.Get()) d->SetActive(true);
        return;
    }
    switch (offer.item) {
        case ItemPurchase::Item::BOMB:
            Purchase(PowerUp::BOMB, offer, true);
            Write(bombText, Wallet::Count(PowerUp::BOMB));
            break;
        case ItemPurchase::Item::HEART:
            Purchase(PowerUp::HEART, offer, true);
            Write(heartText, Wallet::Count(PowerUp::HEART));
            break;
        case ItemPurchase::Item::TORNADO:
            Purchase(PowerUp::TORNADO, offer, true);
            Write(tornadoText, Wallet::Count(PowerUp::TORNADO));
            break;
        case ItemPurchase::Item::ALL:
            // One price for the bundle.
            Purchase(PowerUp::BOMB, offer, true);
            Purchase(PowerUp::HEART, offer, false);
            Purchase(PowerUp::TORNADO, offer, false);
            SetPowerUpsUI();
            break;
    }
}

void StoreManager::Purchase(Wallet::PowerUp item, const ItemPurchase& offer, bool pay) {
    if (pay) Wallet::SetCoins(Wallet::Coins() - offer.price);
    Wallet::AddCount(item, offer.amount);
    SetCoinsUI();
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
