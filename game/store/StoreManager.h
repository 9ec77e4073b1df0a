// The power-up store: bombs, hearts and tornadoes for coins, one kind or all three at once.
#pragma once

#include <array>

#include "game/presentation/CoinCountDown.h"
#include "game/rules/Wallet.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

class GenericButtonTween;
class ItemPurchase;

/// The store panel's behaviour. The balance and the counts are read from the preference store
/// at every step; only the purchase feedback is its own. Usable in the start scene and during a
/// game; a purchase refreshes whichever coin and count labels exist, pops the bought counts,
/// plays the coin sound and counts the coin label down to the balance left.
class StoreManager : public platform::Behaviour {
public:
    static platform::Instance<StoreManager> instance;

    platform::ObjectRef<platform::Text> coinText;
    platform::ObjectRef<platform::Text> bombText;
    platform::ObjectRef<platform::Text> heartText;
    platform::ObjectRef<platform::Text> tornadoText;
    /// Shown when the balance is too low; the scene's controls hide it.
    platform::ObjectRef<platform::SceneObject> dialogueText;
    /// Counts `coinText` down after a purchase.
    CoinCountDown countDown;
    /// The store's balance pops when a purchase spends coins.
    platform::ObjectRef<GenericButtonTween> coinPop;
    /// A bought count is drawn this much larger, easing back to its size over `popSeconds`.
    float popScale = 1.6f;
    float popSeconds = 0.4f;

    void Start() override;
    void Update() override;
    /// A store opened again shows the balance and counts as they are.
    void OnDisable() override;

    /// Buys the offer when the balance allows (it may reach exactly 0).
    void BuyItem(const ItemPurchase& itemPurchase);
    /// Writes the three stored counts into the store's labels.
    void SetPowerUpsUI();
    /// Refreshes the store's coin label, the running game's coin counter and its power-up
    /// labels.
    void SetCoinsUI();

private:
    /// One count label's pop: its own size, and the time left of the pop.
    struct Pop {
        float fontSize = 0;
        float left = 0;
    };

    const platform::ObjectRef<platform::Text>& CountText(Wallet::PowerUp item) const;
    void StartPop(Wallet::PowerUp item);
    void EndPops();

    std::array<Pop, 3> pops_{};
};

}  // namespace game
