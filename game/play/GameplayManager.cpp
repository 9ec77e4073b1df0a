// Gameplay flow: start, game over with the best score, restart, new field, home and quit.
#include "game/play/GameplayManager.h"

#include <string>

#include "game/board/Cube.h"
#include "game/board/CubeHost.h"
#include "game/board/GameoverLine.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameScenes.h"
#include "game/rules/Wallet.h"
#include "game/services/NotificationManager.h"
#include "game/services/PublisherReport.h"
#include "platform/engine/Application.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// One game runs from the scene start to game over, and then leaves through a scene load, a quit or
// a field swap inside the same scene. The new field and home exits first offer the move to the
// advertising flow; if it takes the move, this code does nothing more, otherwise it goes on at
// once. The field swap is a routine that starts the slide, waits, then looks its objects up again
// before it installs the new field. Scene references are checked before use, so a missing panel or
// manager skips its step.
platform::Instance<GameplayManager> GameplayManager::instance;

namespace {

/// Depth the old field slides to during a field change, out of the camera's view.
constexpr float OLD_FIELD_DEPTH = -37.0f;

void SetShown(const platform::ObjectRef<platform::SceneObject>& o, bool shown) {
    if (platform::SceneObject* p = o.Get()) p->SetActive(shown);
}

}  // namespace

void GameplayManager::Awake() {
    instance = this;
    // Interstitials are allowed from set-up on; the cool-down later takes this away for a time and
    // gives it back.
    activeAdvertising = true;
    // The power-up stock is the wallet's; a fresh board starts it again.
    if (GamePrefs::GetBool(GamePrefs::FIRST_TIME, true)) {
        // A flag that was never stored reads as true, so the very first run gets the starting
        // stock just as a restart does.
        Wallet::SetStartingStock();
        platform::PlayerPrefs::SetInt(GamePrefs::ONE_TIME_RATE, 1);
    }
}

void GameplayManager::Start() {
    if (platform::Button* b = restartButton.Get()) b->AddListener([this] { OnClickRestart(); });
    // Both result objects are hidden along with the panel, because game over shows just one of
    // them and does not hide the other.
    SetShown(successObject, false);
    SetShown(failedObject, false);
    SetShown(gameoverScreen, false);
    if (CubeHost* spawn = CubeSpawnControllerRef.Get()) spawn->StartGame();
    if (SoundManager* sound = SoundManagerRef.Get()) sound->SetTheme();
    if (NotificationManager* n = NotificationManager::instance.Get())
        n->SendNotification(std::to_string(platform::PlayerPrefs::GetInt(GamePrefs::HIGHSCORE, 0)));
}

void GameplayManager::SetGameOver(bool isGoalAchived) {
    // The report says "not complete" whatever ended the game.
    const ScoreManager* scores = ScoreManagerRef.Get();
    PublisherReport::GameFinished(false, static_cast<float>(scores ? scores->score : 0));
    isGameOver = true;
    if (TimeManager* timer = TimeManagerRef.Get()) timer->StopTimer();

    // The panel compares with the normal mode's best in every mode.
    const int s = ScoreManagerRef ? ScoreManagerRef->score : 0;
    // The comparison must come before the stored best is raised, or a new record would compare
    // equal to itself. It is strict: with a best of 500, a score of 500 shows "HIGH SCORE" and 501
    // shows "NEW HIGH SCORE".
    const bool beaten = platform::PlayerPrefs::GetInt(GamePrefs::HIGHSCORE, 0) < s;
    if (platform::Text* heading = newhighscore.Get())
        heading->text = beaten ? "NEW HIGH SCORE" : "HIGH SCORE";
    if (platform::Text* game = gameScoreText.Get()) game->text = std::to_string(s);
    if (beaten) platform::PlayerPrefs::RaiseInt(GamePrefs::HIGHSCORE, s);
    // The best is read back after the raise, so a record just set appears here as well as in the
    // game's own score.
    if (platform::Text* best = highscore.Get())
        best->text = std::to_string(platform::PlayerPrefs::GetInt(GamePrefs::HIGHSCORE, 0));
    SetShown(isGoalAchived ? successObject : failedObject, true);
    SetShown(gameoverScreen, true);
}

void GameplayManager::OnClickRestart() {
    if (SoundManager* sound = SoundManagerRef.Get()) sound->PlayButtonTapSound();
    // The flag is how a restart reaches the next scene: its Awake finds it set and deals the
    // starting stock again.
    GamePrefs::SetBool(GamePrefs::FIRST_TIME, true);
    platform::Fade::LoadScene(GameScenes::GAMEPLAY_SCENE_MAIN, platform::Color::White());
}

Advertising* GameplayManager::InterstitialDue() const {
    Advertising* ads = Advertising::instance.Get();
    // The flow is tested for null before it is asked, so a scene without one simply has nothing
    // due.
    const bool due = platform::Application::Platform() == platform::RuntimePlatform::Android &&
                     activeAdvertising && ads && ads->InterstitialReady();
    return due ? ads : nullptr;
}

// True means the advertising flow now owns the move named by `then`, and the caller must return
// without making it too. The cool-down starts with the request, not when the interstitial closes.
bool GameplayManager::RequestInterstitial(Advertising::After then) {
    Advertising* ads = InterstitialDue();
    if (!ads) return false;
    ads->RequestInterstitial(then);
    SetAdvertising();
    return true;
}

void GameplayManager::OnClickSpawnField() {
    // The game-over state and panel are cleared before the interstitial is tried, so they are gone
    // on both paths. The field can also be changed in mid-game, when there is nothing to clear.
    if (isGameOver) {
        isGameOver = false;
        SetShown(gameoverScreen, false);
    }
    if (RequestInterstitial(Advertising::After::NEW_FIELD)) return;
    StartRoutine(ChangeField());
}

void GameplayManager::OnClickHome() {
    if (SoundManager* sound = SoundManagerRef.Get()) sound->PlayButtonTapSound();
    if (RequestInterstitial(Advertising::After::HOME)) return;
    platform::Fade::LoadScene(GameScenes::MAIN_SCENE_START, platform::Color::White());
}

void GameplayManager::ExitGame() {
    platform::Application::Quit();
}

void GameplayManager::SetAdvertising() {
    StartRoutine(AdvertisingCoolDown());
}

// The flag is down for the whole wait, so moves asked for meanwhile go straight ahead without an
// interstitial.
platform::Routine GameplayManager::AdvertisingCoolDown() {
    activeAdvertising = false;
    co_await platform::WaitForSeconds(GameConstants::TIME_TO_SHOW_WINDOW_ADVERTINSING);
    activeAdvertising = true;
}

platform::Routine GameplayManager::ChangeField() {
    // The routine may run on a behaviour that outlives this scene, so everything it touches
    // after its wait is reached through handles.
    platform::ObjectRef<GameplayManager> self(this);
    // These checks come before the flag is set: a call that cannot proceed leaves no mark, and a
    // second call during a swap ends without touching the field.
    if (changingField_) co_return;
    CubeHost* spawn = CubeSpawnControllerRef.Get();
    platform::SceneObject* oldField = actualField.Get();
    if (!spawn || !oldField || !fieldPrefab) co_return;
    changingField_ = true;

    // Without a tween the duration stays 0, so the swap goes on without waiting for a slide.
    float duration = 0;
    if (auto* tween = oldField->GetBehaviour<GenericButtonTween>()) {
        tween->MoveFieldTo(OLD_FIELD_DEPTH);
        duration = tween->duration;
    }
    // The cubes become children of the old field so that they slide away with it.
    for (const auto& cube : spawn->BoardCubes()) {
        platform::SceneObject* c = cube.Get();
        if (!c) continue;
        c->SetParent(oldField, true);
        // The new game starts now: what the old field's cubes still do scores nothing in it.
        if (Cube* inPlay = c->GetBehaviour<Cube>()) inPlay->LeaveGame();
    }
    const platform::Vec3 at =
        pointSpawnField ? pointSpawnField->GetTransform().Position() : platform::Vec3{};
    // The new field is made while the old one still slides, and is held by handle because it must
    // be found again after the wait.
    platform::ObjectRef<platform::SceneObject> newField(
        &Instantiate(*fieldPrefab, at, platform::Quat::Identity()));
    platform::ObjectRef<platform::SceneObject> oldFieldRef(oldField);
    // The score is reset only after the old cubes have left the game, so the new game starts from
    // a clean count.
    if (ScoreManager* scores = ScoreManagerRef.Get()) scores->ResetScore();

    co_await platform::WaitForSeconds(duration);

    GameplayManager* gm = self.Get();
    if (!gm) co_return;
    // The flag is cleared before the checks that may end the routine, so a missing host or field
    // cannot block later changes. No wait follows, so other main-thread code does not run between
    // this line and the end of the swap.
    gm->changingField_ = false;
    spawn = gm->CubeSpawnControllerRef.Get();
    if (!spawn) co_return;
    // The board is cleared while the old field, now the parent of its cubes, still exists; the
    // field is destroyed after that.
    spawn->ClearBoard();
    if (platform::SceneObject* old = oldFieldRef.Get()) gm->Destroy(*old);
    spawn->StartNewBoard();
    platform::SceneObject* field = newField.Get();
    if (!field) co_return;
    // From here the new field is the current one, and the next change will slide this one away.
    gm->actualField = field;
    if (auto* tween = field->GetBehaviour<GenericButtonTween>()) tween->SetEnabled(false);
    // The launch point, the line object and the line's receiver all belonged to the old field, so
    // each is pointed at the new one before the game starts on it.
    spawn->SetLaunchPoint(field->FindChild("CUBE_SPAWN_POINT"));
    gm->lineGameOver = field->FindChild("GAMEOVER_LINE");
    if (auto* line = field->GetBehaviourInChildren<GameoverLine>(true)) line->ReportTo(*gm);
    spawn->StartGame();
}

}  // namespace game
