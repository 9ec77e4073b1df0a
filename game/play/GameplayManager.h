// Runs one game in the gameplay scene: its start, its end with the game-over panel, and the four
// ways out (restart, new field, home, quit). Holds the power-up stock of the scene.
#pragma once

#include <memory>

#include "game/board/GameoverLine.h"
#include "game/play/Advertising.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SceneObject;
class Button;
class Text;
struct Template;
}  // namespace platform

namespace game {

class CubeHost;
class TimeManager;
class ScoreManager;
class SoundManager;

/// The gameplay manager of the running scene; registers `instance` at set-up. Its scene start
/// runs before the pattern manager's, so the value 2 is recorded before any board cube value is
/// drawn. Main thread only.
class GameplayManager : public GameEnder {
public:
    static platform::Instance<GameplayManager> instance;

    /// The spawn controller, as the board's host.
    platform::ObjectRef<CubeHost> CubeSpawnControllerRef;
    platform::ObjectRef<TimeManager> TimeManagerRef;
    platform::ObjectRef<ScoreManager> ScoreManagerRef;
    platform::ObjectRef<SoundManager> SoundManagerRef;
    /// Bound to OnClickRestart at scene start.
    platform::ObjectRef<platform::Button> restartButton;
    /// Held for the scene; nothing reads it.
    platform::ObjectRef<platform::Button> homeButtons;
    platform::ObjectRef<platform::SceneObject> gameoverScreen;
    /// Shown on the panel when the game ended by reaching the final cube.
    platform::ObjectRef<platform::SceneObject> successObject;
    /// Shown on the panel when the game ended at the game-over line.
    platform::ObjectRef<platform::SceneObject> failedObject;
    /// "NEW HIGH SCORE" or "HIGH SCORE".
    platform::ObjectRef<platform::Text> newhighscore;
    /// The stored best score, digits only.
    platform::ObjectRef<platform::Text> highscore;
    /// The score of the game that just ended, digits only; shown above the best.
    platform::ObjectRef<platform::Text> gameScoreText;
    /// The play field: a depth-move tween, children "CUBE_SPAWN_POINT" and "GAMEOVER_LINE", and
    /// a game-over line behaviour among its children.
    std::shared_ptr<platform::Template> fieldPrefab;
    /// Where a field change makes the new field.
    platform::ObjectRef<platform::SceneObject> pointSpawnField;
    /// From game over until the player asks for a new field.
    bool isGameOver = false;
    platform::ObjectRef<platform::SceneObject> actualField;
    platform::ObjectRef<platform::SceneObject> ratePanel;
    /// The game-over line object of the current field; hidden during a tornado flight.
    platform::ObjectRef<platform::SceneObject> lineGameOver;
    /// A new field or the return home may be preceded by an interstitial.
    bool activeAdvertising = false;

    static constexpr int EXECUTION_ORDER = -100;
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    void Awake() override;
    void Start() override;

    /// Ends the game: reports it, stops the timer, keeps the best score and shows the panel.
    /// Runs in full again when called while the game is already over.
    void SetGameOver(bool isGoalAchived) override;
    /// Reloads the gameplay scene with a fresh board.
    void OnClickRestart();
    /// Replaces the play field, after an interstitial when one is due.
    void OnClickSpawnField();
    /// Goes to the start scene, after an interstitial when one is due.
    void OnClickHome();
    void ExitGame();
    bool IsGameOver() const { return isGameOver; }
    /// Starts the advertising cool-down routine on this manager.
    void SetAdvertising();
    /// The field-change routine. It may run on another behaviour (the advertising adapter, which
    /// survives scene changes); it stops when this manager is gone. A change requested while one
    /// runs is ignored.
    platform::Routine ChangeField();
    /// True from the start of a field change until the new field is in place.
    bool IsChangingField() const { return changingField_; }

private:
    platform::Routine AdvertisingCoolDown();
    /// The advertising flow when an interstitial is due, else null.
    Advertising* InterstitialDue() const;
    /// Hands the advertising flow an interstitial that leads to `then`; false when none is due.
    bool RequestInterstitial(Advertising::After then);

    bool changingField_ = false;
};

}  // namespace game
