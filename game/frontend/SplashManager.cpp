// The splash scene's one step.
#include "game/frontend/SplashManager.h"

#include "game/rules/GameScenes.h"
#include "platform/render/Fade.h"

namespace game {

void SplashManager::Start() {
    StartRoutine(ChangeScene());
}

platform::Routine SplashManager::ChangeScene() {
    // The routine is suspended here, so frames keep running while the splash shows; blocking
    // instead would freeze the picture.
    co_await platform::WaitForSeconds(time);
    platform::Fade::LoadScene(GameScenes::GAMEPLAY_SCENE_MAIN, platform::Color::White());
}

}  // namespace game
