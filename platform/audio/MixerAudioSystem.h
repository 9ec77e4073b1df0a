// The audio system that plays through SDL2_mixer.
#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"

namespace platform {

/// Plays clips on mixer channels and keeps the silent system's History as well, so a run can be
/// checked either way. When no audio device opens it plays on SDL's "dummy" driver: everything
/// works, nothing is heard.
class MixerAudioSystem : public AudioSystem {
public:
    /// Opens the mixer (falling back to the dummy driver); nullptr when even that fails, with a
    /// log line. Only one may be open at a time.
    static std::unique_ptr<MixerAudioSystem> Open();
    ~MixerAudioSystem() override;

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float volume) override;
    bool IsSilent() const override { return dummy_; }

    /// Mixer channels sounding now; a loop still waiting for its samples is not among them.
    int Sounding() const;

    /// Name of the SDL audio driver in use ("dummy" when no device opened).
    const char* DriverName() const;

    struct Impl;

private:
    explicit MixerAudioSystem(bool dummy);
    bool dummy_;
    /// Shared with the thread that draws the music, which may still be drawing when the mixer
    /// closes.
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
