// Music and sound-effect switches, the background theme and the interface effects.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class AudioSource;
class Toggle;
}  // namespace platform

namespace game {

/// Keeps the music and sound-effect flags ("audio_music", "audio_sound"), plays a random theme
/// and the interface effects on `uiAudioSource`, and holds the clips the cubes play through
/// their own sources. Every effect plays only while the sound-effects flag is on. Registers
/// `instance` at its first frame. Main thread only.
class SoundManager : public platform::Behaviour {
public:
    using Clip = std::shared_ptr<const platform::AudioClip>;

    static platform::Instance<SoundManager> instance;

    /// Plays the theme and every effect of this class; disabled while the music flag is off.
    platform::ObjectRef<platform::AudioSource> uiAudioSource;
    /// The background themes; at least one.
    std::vector<Clip> mainTheme;
    Clip cubeSpawnAudio;
    /// Not played by anything.
    Clip cubeTapAudio;
    Clip cubeThrowAudio;
    /// Cube contacts, played louder for harder hits.
    Clip cubeCollideAudio;
    Clip cubeMatchAudio;
    Clip buttonTapAudio;
    Clip panelTweenAudio;
    Clip explotionAudio;
    /// Breaking wooden and rock heavy cubes.
    Clip explotionWoodAudio;
    /// Breaking iron heavy cubes.
    Clip explotionMetalAudio;
    /// Not played by anything.
    Clip bombFalling;
    Clip crashWood;
    Clip crashMetal;
    Clip unlockArchivment;
    Clip wind;
    Clip whoosh;
    Clip looseTournament;
    Clip winTournament;
    Clip coins;
    /// Show the two flags; their changes write the flags.
    platform::ObjectRef<platform::Toggle> musicToogle;
    platform::ObjectRef<platform::Toggle> soundToogle;

    /// Reads the music flag (default on); enables `uiAudioSource` when on, disables it when off.
    bool MusicToogle();
    /// Stores the music flag; takes effect at the next scene start.
    void MusicToogle(bool on);
    /// Reads the sound-effects flag (default on).
    bool SoundToogle() const;
    void SoundToogle(bool on);

    /// Starts a theme picked uniformly at random from `mainTheme`, looping on `uiAudioSource`.
    void SetTheme();
    void PlayWind();
    void PlayCoins();
    void PlayWinTournament();
    void PlayLooseTournament();
    void PlayWoosh();
    void PlayArchivment();
    void PlayExplotion();
    void PlayButtonTapSound();
    void PlayPanelSlideSound();

    /// Fills every clip left empty by the scene with the synthesised one of the clip library.
    void UseLibraryClips();

    /// At its first frame: registers `instance`, reads the music flag (which enables or
    /// disables `uiAudioSource`) and shows both flags on the switches.
    void Start() override;
    /// Registers before the gameplay manager starts the game, so the very first cube's spawn
    /// sound finds it.
    int ExecutionOrder() const override { return -300; }

private:
    void PlayEffect(const Clip& clip);
};

}  // namespace game
