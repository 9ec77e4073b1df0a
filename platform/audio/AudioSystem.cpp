// The silent audio system: records plays for tests and headless runs.
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace platform {

int AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    history_.push_back({clip.name, volume, loop});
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
