// The weekly tournament: its window, count-down, target cube and rewards.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace game {

/// The tournament behaviour of the running scene; the spawn controller reports the target cube
/// through `instance`.
class TournamentManager : public platform::Behaviour {
public:
    static platform::Instance<TournamentManager> instance;

    void Start() override;

    /// The target cube was made while a tournament runs: ends it as won.
    void Win();
};

}  // namespace game
