// A sound in memory: mono 16-bit samples, synthesised in code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A named clip. Samples are mono, signed 16-bit, at `sampleRate`. A clip made from a recipe
/// draws its samples the first time they are asked for, so a run that never plays a sound (no
/// sound device, a headless game) never pays for drawing it; any thread may ask, the drawing
/// happens once. A clip made from steps can also be drawn a bounded amount at a time (DrawSome),
/// which spreads a long drawing over frames where there is no other thread to do it.
class AudioClip {
public:
    using Recipe = std::function<std::vector<std::int16_t>()>;

    /// A recipe cut into steps that run in order; `finish` runs after the last and hands over
    /// the samples. Each step's cost, in samples touched, is known before it runs.
    struct Steps {
        struct Step {
            std::size_t cost;
            std::function<void()> run;
        };
        std::vector<Step> steps;
        Recipe finish;
    };
    /// Makes the steps; called once, when the drawing starts.
    using SteppedRecipe = std::function<Steps()>;

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, std::vector<std::int16_t> ready);
    AudioClip(std::string clipName, int rate, Recipe recipe);
    AudioClip(std::string clipName, int rate, SteppedRecipe recipe);

    std::string name;
    int sampleRate = 44100;
    /// Owned by the audio system that played it (a decoded chunk); opaque here.
    mutable std::shared_ptr<void> backendData;

    /// The samples, drawn now if they have not been yet.
    const std::vector<std::int16_t>& Samples() const;
    /// Whether the samples have been drawn.
    bool Drawn() const;
    /// Runs the next steps of the drawing while their costs fit in `budget` (samples touched),
    /// and returns what they cost; 0 once the clip is drawn. A step costlier than the whole
    /// budget runs alone, so every call gets on. A plain recipe is one step, drawn whole by the
    /// first call, which returns the number of samples it made.
    std::size_t DrawSome(std::size_t budget) const;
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
