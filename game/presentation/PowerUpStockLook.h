// How a power-up button looks when its stock has run out.
#pragma once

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
    /// The power-up the button places; its count is read every frame.
    Wallet::PowerUp item = Wallet::PowerUp::BOMB;
    platform::ObjectRef<platform::Image> icon;
    platform::ObjectRef<platform::Image> badge;

    bool IsEmpty() const { return Wallet::Count(item) <= 0; }
    void Update() override;
};

}  // namespace game
