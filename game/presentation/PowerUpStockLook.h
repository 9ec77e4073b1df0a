// How a power-up button looks when its stock has run out.
#pragma once

#include <cstdint>

#include "game/rules/Wallet.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class Image;
}  // namespace platform

namespace game {

/// Shows a power-up button empty while the wallet holds none of `item`: its icon faded and its
/// count badge grey, so it no longer looks like one that places a power-up. The press of an empty
/// button is the scene's to wire (it offers the power-up from the store).
class PowerUpStockLook : public platform::Behaviour {
public:
    /// The power-up the button places; its count is read whenever the preferences change.
    Wallet::PowerUp item = Wallet::PowerUp::BOMB;
    platform::ObjectRef<platform::Image> icon;
    platform::ObjectRef<platform::Image> badge;

    bool IsEmpty() const { return Wallet::Count(item) <= 0; }
    void Update() override;

private:
    /// What the look was last worked out from: the preference store's revision (a count can
    /// change only with it), the power-up and the two images it was put on.
    std::uint64_t shownRevision_ = 0;
    Wallet::PowerUp shownItem_ = Wallet::PowerUp::BOMB;
    platform::ObjectRef<platform::Image> shownIcon_;
    platform::ObjectRef<platform::Image> shownBadge_;
};

}  // namespace game
