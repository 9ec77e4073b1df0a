// Playback through SDL2_mixer (placeholder: records only).
#include "platform/audio/MixerAudioSystem.h"

namespace platform {

struct MixerAudioSystem::Impl {};

std::unique_ptr<MixerAudioSystem> MixerAudioSystem::Open() { return nullptr; }
MixerAudioSystem::MixerAudioSystem(bool dummy) : dummy_(dummy), impl_(std::make_unique<Impl>()) {}
MixerAudioSystem::~MixerAudioSystem() = default;
int MixerAudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    return AudioSystem::Play(clip, volume, loop);
}
void MixerAudioSystem::Stop(int channel) { AudioSystem::Stop(channel); }
bool MixerAudioSystem::IsPlaying(int channel) const { return AudioSystem::IsPlaying(channel); }
void MixerAudioSystem::SetMasterVolume(float volume) { AudioSystem::SetMasterVolume(volume); }
const char* MixerAudioSystem::DriverName() const { return "dummy"; }

}  // namespace platform
