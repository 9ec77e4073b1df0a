// What play asks of the advertising flow, which stands above it and reacts to the game.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"

namespace game {

/// The advertising flow of the running scene, as the game's flow and the merge reactions see it.
/// Registers `instance` at set-up. Main thread only.
class Advertising : public platform::Behaviour {
public:
    static platform::Instance<Advertising> instance;

    /// Where the game goes once an interstitial closes.
    enum class After { NEW_FIELD, HOME };

    /// An interstitial is loaded and can be shown now.
    virtual bool InterstitialReady() const = 0;
    /// Shows the loading window, then the interstitial, then goes on as `then` says.
    virtual void RequestInterstitial(After then) = 0;
    /// Offers the reward window for a cube that merged into `value`.
    virtual void OpenReward(int value) = 0;
};

}  // namespace game
