// The power-up store's purchases.
#include "game/store/StoreManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/store/ItemPurchase.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// Sells power-ups against the coin balance kept in the preference store. An offer is first checked
// against the balance, then charged and added to the stored count, and only then are labels
// rewritten from the store. A running game also holds its own copies of the counts, which a
// purchase updates together with the stored ones. Label updates skip missing labels, so the same
// code serves scenes with and without a game.
platform::Instance<StoreManager> StoreManager::instance;

namespace {

std::int32_t Stored(std::string_view key) {
    return platform::PlayerPrefs::GetInt(key, 0);
}

void Write(const platform::ObjectRef<platform::Text>& label, std::int32_t value) {
    if (platform::Text* t = label.Get()) t->text = std::to_string(value);
}

/// A count that cannot wrap, however often the offer is bought.
std::int32_t Added(std::int32_t a, std::int32_t b) {
    // One operand is widened first, so the sum is made in 64 bits: 2147483647 + 5 is clamped back
    // to 2147483647 instead of overflowing.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void StoreManager::Start() {
    instance = this;
    SetPowerUpsUI();
    SetCoinsUI();
}

void StoreManager::BuyItem(const ItemPurchase& offer) {
    // Subtracted in 64 bits so an extreme price cannot overflow. A balance of 100 against a price
    // of 100 gives 0 and passes; 99 gives -1, shows the dialogue and changes nothing.
    if (std::int64_t{GameConstants::COIN_COUNTER()} - offer.price < 0) {
        if (platform::SceneObject* d = dialogueText.Get()) d->SetActive(true);
        return;
    }
    switch (offer.item) {
        case ItemPurchase::Item::BOMB:
            Purchase(GamePrefs::COUNTER_BOMB, offer, true);
            // The label is read back from the store, so this has to follow the purchase.
            Write(bombText, Stored(GamePrefs::COUNTER_BOMB));
            break;
        case ItemPurchase::Item::HEART:
            Purchase(GamePrefs::COUNTER_HEARTH, offer, true);
            Write(heartText, Stored(GamePrefs::COUNTER_HEARTH));
            break;
        case ItemPurchase::Item::TORNADO:
            Purchase(GamePrefs::COUNTER_TORNADO, offer, true);
            Write(tornadoText, Stored(GamePrefs::COUNTER_TORNADO));
            break;
        case ItemPurchase::Item::ALL:
            // One price for the bundle.
            Purchase(GamePrefs::COUNTER_BOMB, offer, true);
            // Passing false adds the amount without charging again: a bundle priced at 100 takes
            // 100 coins, not 300.
            Purchase(GamePrefs::COUNTER_HEARTH, offer, false);
            Purchase(GamePrefs::COUNTER_TORNADO, offer, false);
            SetPowerUpsUI();
            break;
    }
}

void StoreManager::Purchase(std::string_view key, const ItemPurchase& offer, bool pay) {
    // The balance is not checked here; BuyItem has to do that before the first call.
    if (pay) GameConstants::COIN_COUNTER(GameConstants::COIN_COUNTER() - offer.price);
    const std::int32_t count = Added(Stored(key), offer.amount);
    platform::PlayerPrefs::SetInt(key, count);
    // A running game takes the new count at once, so its power-up button can use it.
    if (GameplayManager* gm = GameplayManager::instance.Get()) {
        if (key == GamePrefs::COUNTER_BOMB) gm->counterBomb = count;
        if (key == GamePrefs::COUNTER_HEARTH) gm->counterHearth = count;
        if (key == GamePrefs::COUNTER_TORNADO) gm->counterTornado = count;
    }
    // Comes after the count is stored, because the in-game power-up labels are filled from the
    // store.
    SetCoinsUI();
}

void StoreManager::SetPowerUpsUI() {
    Write(bombText, Stored(GamePrefs::COUNTER_BOMB));
    Write(heartText, Stored(GamePrefs::COUNTER_HEARTH));
    Write(tornadoText, Stored(GamePrefs::COUNTER_TORNADO));
}

void StoreManager::SetCoinsUI() {
    Write(coinText, GameConstants::COIN_COUNTER());
    if (ScoreManager* score = ScoreManager::instance.Get()) {
        platform::Text* counter = score->coinCounterText.Get();
        platform::Text* mine = coinText.Get();
        // Copies the text just written to the store's own label, so the in-game counter changes
        // only when both labels exist.
        if (counter && mine) counter->text = mine->text;
    }
    if (GameplayManager::instance) {
        if (CubeSpawnController* spawn = CubeSpawnController::instance.Get()) {
            Write(spawn->counterTextBomb, Stored(GamePrefs::COUNTER_BOMB));
            Write(spawn->counterTextHearth, Stored(GamePrefs::COUNTER_HEARTH));
            Write(spawn->counterTextTornado, Stored(GamePrefs::COUNTER_TORNADO));
        }
    }
}

}  // namespace game
