// The legacy home screen.
#include "game/frontend/HomeScreenManager.h"

#include <string>

#include "game/presentation/SoundManager.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/GameScenes.h"
#include "game/rules/GameTags.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/render/Fade.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// With no admobPrefab set and no tagged object present, nothing is made and the set-up simply goes
// on.
void HomeScreenManager::Awake() {
    // The advertising object survives scene changes: a second one would double every request.
    if (!GetScene().FindWithTag(GameTags::ADMOB) && admobPrefab)
        Instantiate(*admobPrefab, platform::Vec3::Zero(), platform::Quat::Identity());
    platform::Application::SetKeepScreenAwake(true);
    platform::Application::SetTargetFrameRate(60);
}

void HomeScreenManager::Start() {
    // A player without a saved best sees 0.
    if (platform::Text* t = highscore.Get())
        t->text = std::to_string(platform::PlayerPrefs::GetInt(GamePrefs::HIGHSCORE, 0));
    if (platform::Button* b = startButton.Get())
        b->AddListener([self = platform::ObjectRef<HomeScreenManager>(this)] {
            if (self) self->OnClickStart();
        });
}

void HomeScreenManager::OnClickStart() {
    // The sound is optional: with no sound manager set, the scene change still goes ahead.
    if (SoundManager* sound = SoundManagerRef.Get()) sound->PlayButtonTapSound();
    platform::Fade::LoadScene(GameScenes::GAMEPLAY_SCENE_NAME, platform::Color::White());
}

}  // namespace game
