// Sound switches and effects (placeholder).
#include "game/presentation/SoundManager.h"

#include "game/rules/GamePrefs.h"
#include "platform/audio/AudioSource.h"

namespace game {

platform::ObjectRef<SoundManager> SoundManager::instance;

bool SoundManager::MusicToogle() { return GamePrefs::GetBool(GamePrefs::AUDIO_MUSIC, true); }
void SoundManager::MusicToogle(bool on) { GamePrefs::SetBool(GamePrefs::AUDIO_MUSIC, on); }
bool SoundManager::SoundToogle() const { return GamePrefs::GetBool(GamePrefs::AUDIO_SOUND, true); }
void SoundManager::SoundToogle(bool on) { GamePrefs::SetBool(GamePrefs::AUDIO_SOUND, on); }
void SoundManager::SetTheme() {}
void SoundManager::PlayWind() { PlayEffect(wind); }
void SoundManager::PlayCoins() { PlayEffect(coins); }
void SoundManager::PlayWinTournament() { PlayEffect(winTournament); }
void SoundManager::PlayLooseTournament() { PlayEffect(looseTournament); }
void SoundManager::PlayWoosh() { PlayEffect(whoosh); }
void SoundManager::PlayArchivment() { PlayEffect(unlockArchivment); }
void SoundManager::PlayExplotion() { PlayEffect(explotionAudio); }
void SoundManager::PlayButtonTapSound() { PlayEffect(buttonTapAudio); }
void SoundManager::PlayPanelSlideSound() { PlayEffect(panelTweenAudio); }
void SoundManager::UseLibraryClips() {}
void SoundManager::Awake() {}
void SoundManager::Start() { instance = this; }
void SoundManager::PlayEffect(const Clip&) {}

}  // namespace game
