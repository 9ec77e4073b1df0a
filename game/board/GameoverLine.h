// The line near the launch point that ends the game when the board overflows back over it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace game {

/// What a game-over line ends: the gameplay manager of the scene, seen from the board.
class GameEnder : public platform::Behaviour {
public:
    /// Ends the game, as reached (`isGoalAchived`) or as lost.
    virtual void SetGameOver(bool isGoalAchived) = 0;
};

/// On the trigger volume of a field's "GAMEOVER_LINE". Every cube counts its entries; a thrown
/// cube enters once on its way out, so a cube entering for the second time ends the game as
/// failed. Hiding the line object (during a tornado flight) stops the counting.
class GameoverLine : public platform::Behaviour {
public:
    /// The gameplay manager; set in the scene for the first field and by each field change for
    /// the new one.
    platform::ObjectRef<GameEnder> GameplayManagerRef;

    /// Who is told when a cube crosses the line twice: the field change hands the new field's
    /// line to the running game.
    void ReportTo(GameEnder& ender) { GameplayManagerRef = ender; }

    void OnTriggerEnter(platform::SceneObject& body) override;
};

}  // namespace game
