// The sound output: a mixer on SDL2_mixer, or a silent one that only records what was played.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

/// Plays clips. The silent system (headless runs and tests, or no sound device) records each
/// play so tests can check what would have been heard.
class AudioSystem {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };

    virtual ~AudioSystem() = default;
    /// Starts a clip on a channel; returns the channel, or -1 when nothing could play.
    virtual int Play(const AudioClip& clip, float volume, bool loop);
    virtual void Stop(int channel);
    virtual bool IsPlaying(int channel) const;
    virtual void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }
    /// Whether a real device plays the sound.
    virtual bool IsSilent() const { return true; }
    /// Called by the engine once a frame, at its end, on the frame's thread: a system's share of
    /// work that no thread of its own does.
    virtual void Update() {}

    /// The most recent plays, oldest first: all of them up to twice HISTORY_KEPT, then never
    /// fewer than the last HISTORY_KEPT.
    /// A game that runs for hours plays millions of sounds; only the recent ones matter to a test.
    const std::vector<Played>& History() const { return history_; }
    /// Every play since the start or the last ClearHistory, kept or not.
    std::size_t PlayCount() const { return playCount_; }
    void ClearHistory() {
        history_.clear();
        playCount_ = 0;
    }

    static constexpr std::size_t HISTORY_KEPT = 2048;

protected:
    /// Every implementation's Play records through this.
    void Record(const AudioClip& clip, float volume, bool loop);

    float masterVolume_ = 1.0f;
    std::vector<int> looping_;
    /// Channels count per system, so one game's numbers do not depend on another's plays.
    int nextChannel_ = 1;

private:
    std::vector<Played> history_;
    std::size_t playCount_ = 0;
};

}  // namespace platform
