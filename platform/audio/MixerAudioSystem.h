// The audio system that plays through SDL2_mixer.
#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"

namespace platform {

/// Plays clips on mixer channels and keeps the silent system's History as well, so a run can be
/// checked either way. When no audio device opens it plays on SDL's "dummy" driver: everything
/// works, nothing is heard; when even that fails, nothing plays and a log line says so.
///
/// The device opens on a thread of its own while the game starts. A library clip asked for
/// before then counts as playing and starts once the device is open; a clip of the game's own
/// is not heard.
class MixerAudioSystem : public AudioSystem {
public:
    /// Starts opening the mixer (falling back to the dummy driver). Only one may be open at a
    /// time: nullptr for a second. Call it after the window, if any, is open.
    static std::unique_ptr<MixerAudioSystem> Open();
    ~MixerAudioSystem() override;

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float volume) override;
    /// Waits for the device; true unless a real one opened.
    bool IsSilent() const override;

    /// Mixer channels sounding now; a clip still waiting to start is not among them.
    int Sounding() const;

    /// Name of the SDL audio driver in use ("dummy" when no device opened, "" when sound is
    /// off); waits for the device.
    const char* DriverName() const;

    struct Impl;

private:
    MixerAudioSystem();
    /// Shared with the thread that draws the music, which may still be drawing when the mixer
    /// closes.
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
