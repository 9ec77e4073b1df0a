// The power-up store: bombs, hearts and tornadoes for coins, one kind or all three at once.
#pragma once

#include "game/rules/Wallet.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

class ItemPurchase;

/// The store panel's behaviour. Keeps no state: the balance and the counts are read from the
/// preference store at every step. Usable in the start scene and during a game; a purchase
/// refreshes whichever coin and count labels exist.
class StoreManager : public platform::Behaviour {
public:
    static platform::Instance<StoreManager> instance;

    platform::ObjectRef<platform::Text> coinText;
    platform::ObjectRef<platform::Text> bombText;
    platform::ObjectRef<platform::Text> heartText;
    platform::ObjectRef<platform::Text> tornadoText;
    /// Shown when the balance is too low; the scene's controls hide it.
    platform::ObjectRef<platform::SceneObject> dialogueText;

    void Start() override;

    /// Buys the offer when the balance allows (it may reach exactly 0).
    void BuyItem(const ItemPurchase& itemPurchase);
    /// Writes the three stored counts into the store's labels.
    void SetPowerUpsUI();
    /// Refreshes the store's coin label, the running game's coin counter and its power-up
    /// labels.
    void SetCoinsUI();

private:
    void Purchase(Wallet::PowerUp item, const ItemPurchase& offer, bool pay);
};

}  // namespace game
