// The wallet's reads and writes of the preference store.
#include "game/rules/Wallet.h"

#include <algorithm>
#include <limits>

#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {
// Coins go straight through the preference store, while power-up counts are read through kept
// preferences and written by key. KeptCount and Key must therefore map each item to the same
// preference, or a write would never show in later reads. AddCount builds on both paths: it reads,
// bounds the sum, then stores it.
constexpr std::int32_t COINS_WHEN_ABSENT = 1000;

/// The power-up counts are read by their buttons every frame, so they are kept between writes.
const platform::KeptPref& KeptCount(Wallet::PowerUp item) {
    static const platform::KeptPref bombs{GamePrefs::COUNTER_BOMB, 0};
    static const platform::KeptPref hearts{GamePrefs::COUNTER_HEARTH, 0};
    static const platform::KeptPref tornadoes{GamePrefs::COUNTER_TORNADO, 0};
    switch (item) {
        case Wallet::PowerUp::BOMB:
            return bombs;
        case Wallet::PowerUp::HEART:
            return hearts;
        case Wallet::PowerUp::TORNADO:
            return tornadoes;
    }
    // A value outside the enum ends up at bombs, matching the fallback in Key, so its reads and
    // writes still meet on one counter.
    return bombs;
}
}  // namespace

std::int32_t Wallet::Coins() {
    // The default is only returned, not stored, so the key stays absent until SetCoins runs.
    return platform::PlayerPrefs::GetInt(GamePrefs::COINS, COINS_WHEN_ABSENT);
}

void Wallet::SetCoins(std::int32_t value) {
    platform::PlayerPrefs::SetInt(GamePrefs::COINS, value);
}

const char* Wallet::Key(PowerUp item) {
    switch (item) {
        case PowerUp::BOMB:
            return GamePrefs::COUNTER_BOMB;
        case PowerUp::HEART:
            return GamePrefs::COUNTER_HEARTH;
        case PowerUp::TORNADO:
            return GamePrefs::COUNTER_TORNADO;
    }
    return GamePrefs::COUNTER_BOMB;
}

std::int32_t Wallet::Count(PowerUp item) {
    return KeptCount(item).Get();
}

void Wallet::SetCount(PowerUp item, std::int32_t value) {
    platform::PlayerPrefs::SetInt(Key(item), value);
}

std::int32_t Wallet::AddCount(PowerUp item, std::int32_t amount) {
    // Widening comes before the addition: 2147483647 plus 1 becomes 2147483648 here and is clamped
    // back to 2147483647. Zero is no floor: 2 plus -3 stores -1.
    const std::int64_t sum = std::int64_t{Count(item)} + amount;
    const auto count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    SetCount(item, count);
    return count;
}

// Overwrites whatever stock was left instead of adding to it; coins are untouched.
void Wallet::SetStartingStock() {
    SetCount(PowerUp::BOMB, GameConstants::COUNTER_DEFAULT_BOMB);
    SetCount(PowerUp::HEART, GameConstants::COUNTER_DEFAULT_HEARTH);
    SetCount(PowerUp::TORNADO, GameConstants::COUNTER_DEFAULT_TORNADO);
}

}  // namespace game
