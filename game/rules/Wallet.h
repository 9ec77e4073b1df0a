// The player's coins and power-up stock: one owner, kept in the preference store.
#pragma once

#include <cstdint>

namespace game {

/// Coins and the bomb, heart and tornado counts, read and written straight through the running
/// engine's preference store and never cached: whatever shows a count asks here, and whoever
/// changes one tells the labels that show it. Main thread only.
class Wallet {
public:
    enum class PowerUp { BOMB, HEART, TORNADO };

    /// 1000 when the player has never had coins stored.
    static std::int32_t Coins();
    static void SetCoins(std::int32_t value);

    static std::int32_t Count(PowerUp item);
    static void SetCount(PowerUp item, std::int32_t value);
    /// Adds `amount` (which may be negative), staying within the 32-bit range however often it
    /// is paid; returns the new count.
    static std::int32_t AddCount(PowerUp item, std::int32_t amount);
    /// The stock of a fresh board: 3 bombs, 3 hearts and 2 tornadoes.
    static void SetStartingStock();

    /// The preference key of a count.
    static const char* Key(PowerUp item);
};

}  // namespace game
