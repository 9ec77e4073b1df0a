// The silent audio system: records plays for tests and headless runs.
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace platform {

void AudioSystem::Record(const AudioClip& clip, float volume, bool loop) {
    // Dropping the older half at once keeps the cost of a play constant on average.
    if (history_.size() >= 2 * HISTORY_KEPT)
        history_.erase(history_.begin(), history_.begin() + HISTORY_KEPT);
    history_.push_back({clip.name, volume, loop});
    ++playCount_;
}

int AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    Record(clip, volume, loop);
    int channel = nextChannel_++;
    if (loop) looping_.push_back(channel);
    return channel;
}

void AudioSystem::Stop(int channel) {
    looping_.erase(std::remove(looping_.begin(), looping_.end(), channel), looping_.end());
}

bool AudioSystem::IsPlaying(int channel) const {
    return std::find(looping_.begin(), looping_.end(), channel) != looping_.end();
}

}  // namespace platform
