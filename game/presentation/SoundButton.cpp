// The master sound switch: full volume or silence, persisted.
#include "game/presentation/SoundButton.h"

#include "game/rules/GamePrefs.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

void SoundButton::Awake() {
    if (platform::Button* button = soundButton.Get())
        button->AddListener([self = platform::ObjectRef<SoundButton>(this)] {
            if (self) self->SetSoundStatus();
        });
    ResetSound();
}

void SoundButton::SetSoundStatus() {
    const bool on = platform::PlayerPrefs::GetInt(GamePrefs::SOUND, 1) == 1;
    platform::PlayerPrefs::SetInt(GamePrefs::SOUND, on ? 0 : 1);
    ResetSound();
}

void SoundButton::ResetSound() {
    // Only an exact 1 is on; any other stored number counts as off.
    const bool on = platform::PlayerPrefs::GetInt(GamePrefs::SOUND, 1) == 1;
    platform::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    if (platform::SceneObject* icon = soundOnObject.Get()) icon->SetActive(on);
    if (platform::SceneObject* icon = soundOffObject.Get()) icon->SetActive(!on);
}

}  // namespace game
