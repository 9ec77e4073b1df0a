// A sound in memory: mono 16-bit samples, synthesised in code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A named clip. Samples are mono, signed 16-bit, at `sampleRate`. A clip made from a recipe
/// draws its samples the first time they are asked for, so a run that never plays a sound (no
/// sound device, a headless game) never pays for drawing it; any thread may ask, the drawing
/// happens once.
class AudioClip {
public:
    using Recipe = std::function<std::vector<std::int16_t>()>;

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, std::vector<std::int16_t> ready);
    AudioClip(std::string clipName, int rate, Recipe recipe);

    std::string name;
    int sampleRate = 44100;
    /// Owned by the audio system that played it (a decoded chunk); opaque here.
    mutable std::shared_ptr<void> backendData;

    /// The samples, drawn now if they have not been yet.
    const std::vector<std::int16_t>& Samples() const;
    /// Whether the samples have been drawn.
    bool Drawn() const;
    /// Draws the samples (if not yet) and takes them out of the clip.
    std::vector<std::int16_t> TakeSamples();
    float LengthSeconds() const {
        return sampleRate > 0
                   ? static_cast<float>(Samples().size()) / static_cast<float>(sampleRate)
                   : 0.0f;
    }

private:
    struct Lazy;
    std::shared_ptr<Lazy> lazy_;
};

}  // namespace platform
