// One-shot and looping playback through the engine's audio system.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineContext.h"

namespace platform {

// Turns play requests into channels of the engine's audio system and remembers recent channel
// numbers for Stop. Play keeps its own channel and expected end time apart from the one-shots, and
// IsPlaying judges by these without asking the audio system.
void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    AudioSystem& audio = GetEngine().Service<AudioSystem>();
    // Playing again restarts the clip instead of layering it over itself.
    if (mainChannel_ >= 0) audio.Stop(mainChannel_);
    mainChannel_ = audio.Play(*clip, volume, loop);
    // A loop plays until stopped; only a clip that ends needs its length (and so its samples).
    mainEnds_ = loop ? 0 : GetEngine().GetTime().time + clip->LengthSeconds();
    // A negative channel means nothing started, so there is nothing to stop later.
    if (mainChannel_ >= 0) channels_.push_back(mainChannel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    int ch = GetEngine().Service<AudioSystem>().Play(*oneShot, volume * volumeScale, false);
    if (ch >= 0) channels_.push_back(ch);
    if (channels_.size() > 16) channels_.erase(channels_.begin());
}

void AudioSource::Stop() {
    AudioSystem& audio = GetEngine().Service<AudioSystem>();
    for (int ch : channels_) audio.Stop(ch);
    channels_.clear();
    mainChannel_ = -1;
    mainEnds_ = 0;
}

bool AudioSource::IsPlaying() const {
    if (mainChannel_ < 0) return false;
    // A loop's end time is 0, so the comparison below would report it as stopped.
    if (loop) return true;
    return GetEngine().GetTime().time < mainEnds_;
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay() const {
    return !mute && IsActiveAndEnabled();
}

}  // namespace platform
