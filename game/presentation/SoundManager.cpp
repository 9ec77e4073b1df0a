// Music and sound-effect switches, the background theme and the interface effects.
#include "game/presentation/SoundManager.h"

#include "game/rules/GamePrefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Random.h"
#include "platform/render/ui/Toggle.h"

namespace game {

// Two stored flags drive the sound: the music flag enables or disables the one shared source, and
// the effects flag is checked in PlayEffect, through which the named Play methods go. Start
// applies the stored flags and connects the switches, whose changes are only written back to the
// store. SetTheme and UseLibraryClips are not called from here; clips missing from the scene must
// be filled before SetTheme, which does nothing on an empty list.
platform::Instance<SoundManager> SoundManager::instance;

bool SoundManager::MusicToogle() {
    const bool on = GamePrefs::GetBool(GamePrefs::AUDIO_MUSIC, true);
    // Reading the flag also applies it to the source, so this overload is more than a getter.
    if (platform::AudioSource* source = uiAudioSource.Get()) source->SetEnabled(on);
    return on;
}

void SoundManager::MusicToogle(bool on) {
    GamePrefs::SetBool(GamePrefs::AUDIO_MUSIC, on);
}

bool SoundManager::SoundToogle() const {
    return GamePrefs::GetBool(GamePrefs::AUDIO_SOUND, true);
}

void SoundManager::SoundToogle(bool on) {
    GamePrefs::SetBool(GamePrefs::AUDIO_SOUND, on);
}

void SoundManager::SetTheme() {
    platform::AudioSource* source = uiAudioSource.Get();
    // An empty list must stop here, since the index below would have no valid element.
    if (!source || mainTheme.empty()) return;
    // The upper bound is exclusive: three themes give index 0, 1 or 2.
    source->clip = mainTheme[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(mainTheme.size())))];
    source->loop = true;
    source->Play();
}

void SoundManager::PlayWind() {
    PlayEffect(wind);
}
void SoundManager::PlayCoins() {
    PlayEffect(coins);
}
void SoundManager::PlayWinTournament() {
    PlayEffect(winTournament);
}
void SoundManager::PlayLooseTournament() {
    PlayEffect(looseTournament);
}
void SoundManager::PlayWoosh() {
    PlayEffect(whoosh);
}
void SoundManager::PlayArchivment() {
    PlayEffect(unlockArchivment);
}
void SoundManager::PlayExplotion() {
    PlayEffect(explotionAudio);
}
void SoundManager::PlayButtonTapSound() {
    PlayEffect(buttonTapAudio);
}
void SoundManager::PlayPanelSlideSound() {
    PlayEffect(panelTweenAudio);
}

void SoundManager::PlayEffect(const Clip& clip) {
    // The flag is read for each effect, so switching it affects the next effect and does not cut
    // off one already playing.
    if (!SoundToogle()) return;
    // A source disabled by the music flag plays nothing: the effects go quiet with the music.
    if (platform::AudioSource* source = uiAudioSource.Get()) source->PlayOneShot(clip);
}

void SoundManager::UseLibraryClips() {
    // A clip assigned in the scene wins; only an empty one is looked up by name.
    auto fill = [](Clip& clip, const char* name) {
        if (!clip) clip = platform::ClipLibrary::Get(name);
    };
    // Themes are filled as a whole list: one theme set in the scene keeps all the library themes
    // out.
    if (mainTheme.empty())
        for (const std::string& name : platform::ClipLibrary::ThemeNames())
            mainTheme.push_back(platform::ClipLibrary::Get(name));
    fill(cubeSpawnAudio, "spawn");
    fill(cubeTapAudio, "tap");
    fill(cubeThrowAudio, "throw");
    fill(cubeCollideAudio, "collide");
    fill(cubeMatchAudio, "merge");
    fill(buttonTapAudio, "button");
    fill(panelTweenAudio, "panel");
    fill(explotionAudio, "explosion");
    fill(explotionWoodAudio, "explosion_wood");
    fill(explotionMetalAudio, "explosion_metal");
    fill(bombFalling, "bomb_falling");
    fill(crashWood, "crash_wood");
    fill(crashMetal, "crash_metal");
    fill(unlockArchivment, "achievement");
    fill(wind, "wind");
    fill(whoosh, "whoosh");
    fill(looseTournament, "lose_tournament");
    fill(winTournament, "win_tournament");
    fill(coins, "coins");
}

void SoundManager::Start() {
    instance = this;
    // Shown without telling the listeners, which would write the flags straight back.
    if (platform::Toggle* toggle = musicToogle.Get()) {
        toggle->SetIsOn(MusicToogle(), false);
        toggle->AddListener([self = platform::ObjectRef<SoundManager>(this)](bool on) {
            if (self) self->MusicToogle(on);
        });
    } else {
        // With no switch to show, the call is still needed for its effect on the source. The sound
        // flag has no such branch because reading it changes nothing.
        MusicToogle();
    }
    if (platform::Toggle* toggle = soundToogle.Get()) {
        toggle->SetIsOn(SoundToogle(), false);
        toggle->AddListener([self = platform::ObjectRef<SoundManager>(this)](bool on) {
            if (self) self->SoundToogle(on);
        });
    }
}

}  // namespace game
