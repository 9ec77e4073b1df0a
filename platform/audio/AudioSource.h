// A sound emitter on a scene object: its own clip (looping or not) and one-shot clips.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace platform {

/// Plays clips through the engine's audio system. Its own `clip` plays with Play(); one-shots
/// overlap it and each other. Stop() stops everything this source started. A source that is
/// disabled (or on an inactive object) plays nothing, and a muted one starts nothing; either
/// way the request is dropped, not queued.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    /// True while this source's own clip plays (a looping clip until stopped; a one-off for its
    /// length of game time).
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override;

private:
    bool CanPlay() const;

    std::vector<int> channels_;
    int mainChannel_ = -1;
    double mainEnds_ = 0;
};

}  // namespace platform
