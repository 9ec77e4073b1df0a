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

void BackKeyManager::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Escape)) Back();
}

void BackKeyManager::Back() {
    if (platform::Fade::IsFading()) return;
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
