// One offer of the power-up store.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace game {

/// Sits on an offer control: what it sells, how many of each and for how many coins.
class ItemPurchase : public platform::Behaviour {
public:
    enum class Item : std::int32_t { BOMB = 0, HEART = 1, TORNADO = 2, ALL = 3 };

    Item item = Item::BOMB;
    /// How many of each power-up the offer adds (of all three for ALL).
    std::int32_t amount = 1;
    /// Coins, charged once per purchase.
    std::int32_t price = 100;
};

}  // namespace game
