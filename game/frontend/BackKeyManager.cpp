// The back key.
#include "game/frontend/BackKeyManager.h"

#include "game/play/GameplayManager.h"
#include "game/rules/GameScenes.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Fade.h"

namespace game {

platform::PerEngine<bool> BackKeyManager::pending{false};

void BackKeyManager::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Escape)) Back();
    if (pending && !platform::Fade::IsFading()) Back();
}

void BackKeyManager::Back() {
    // A screen on its way out takes no press; the one the fade leads to does, once it is in.
    pending = platform::Fade::IsFading();
    if (pending) return;
    for (const auto& ref : panels) {
        platform::SceneObject* panel = ref.Get();
        if (panel && panel->ActiveInHierarchy()) {
            panel->SetActive(false);
            return;
        }
    }
    switch (action) {
        case Action::QUIT:
            platform::Application::Quit();
            break;
        case Action::LOAD_START:
            platform::SceneManager::LoadScene(GameScenes::MAIN_SCENE_START);
            break;
        case Action::HOME:
            if (GameplayManager* gameplayManager = GameplayManager::instance.Get())
                gameplayManager->OnClickHome();
            break;
    }
}

}  // namespace game
