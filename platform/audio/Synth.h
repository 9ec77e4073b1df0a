// Drawing sounds into a sample buffer: tones, plucked strings, bells and filtered noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// A float buffer that the clip recipes draw into, then turn into a clip. With `wrap`, whatever
/// is drawn past the end continues from the start, so a music loop joins without a seam.
/// Deterministic: the noise comes from a seeded generator.
class Synth {
public:
    enum class Wave { Sine, Triangle, Warm };
    enum class Filter { LowPass, BandPass, HighPass };

    /// A tone with an attack ramp, an optional exponential decay and a release ramp at its end.
    struct Tone {
        float start = 0;
        float length = 0.5f;
        float freq = 440;
        /// Frequency at the end of the tone (an exponential glide); 0 keeps `freq`.
        float freqEnd = 0;
        float amp = 0.5f;
        float attack = 0.005f;
        /// Time constant of the exponential decay in seconds; 0 for none.
        float decay = 0;
        float release = 0.05f;
        float vibratoHz = 0;
        /// Vibrato depth as a fraction of the frequency.
        float vibratoDepth = 0;
        Wave wave = Wave::Sine;
    };

    /// Noise through a resonant filter whose cutoff glides from `cutoff` to `cutoffEnd`.
    struct Noise {
        float start = 0;
        float length = 0.3f;
        float amp = 0.5f;
        float attack = 0.01f;
        float decay = 0;
        float release = 0.05f;
        float cutoff = 2000;
        /// 0 keeps `cutoff`.
        float cutoffEnd = 0;
        /// Filter resonance (Q); 0.7 is flat.
        float q = 0.7f;
        Filter filter = Filter::LowPass;
    };

    Synth(float seconds, int sampleRate, bool wrap, std::uint32_t seed = 1);

    int Rate() const { return rate_; }
    float Seconds() const { return static_cast<float>(data_.size()) / rate_; }
    /// Samples in the buffer.
    std::size_t Size() const { return data_.size(); }

    void AddTone(const Tone& tone);
    /// A plucked string: a bright attack that mellows as it dies away over `seconds`.
    /// `brightness` in (0, 1] shapes the attack.
    void AddPluck(float start, float freq, float amp, float seconds, float brightness = 0.5f);
    /// A chime of harmonic partials, or of a struck metal bar's partials with `metallic`.
    void AddBell(float start, float freq, float amp, float seconds, bool metallic = false);
    void AddNoise(const Noise& noise);
    /// Adds `loop` (of the same rate) repeated end to end over this buffer, times `gain`.
    void AddRepeated(const Synth& loop, float gain = 1.0f);
    /// The same over this buffer's samples [from, to) only, so a long buffer can be filled a
    /// piece at a time; the pieces together add what AddRepeated does.
    void AddRepeated(const Synth& loop, float gain, std::size_t from, std::size_t to);

    /// Scales the buffer so its loudest sample sits at `peak` (in (0, 1)), fades the first and
    /// last milliseconds unless the buffer wraps, and makes the clip at `outputRate` (0: this
    /// buffer's rate; soft music is drawn at a lower rate and interpolated up).
    AudioClip Finish(std::string name, float peak, int outputRate = 0) const;

    /// Finish done a bounded piece at a time, with the same result: the clip's samples are made
    /// at the output rate, then scaled to the peak and rounded. The synth must outlive it and
    /// stay unchanged meanwhile.
    class Finishing {
    public:
        Finishing(const Synth& synth, std::string name, float peak, int outputRate = 0);
        /// The whole work, in samples touched: both passes over every sample of the clip.
        std::size_t Work() const { return 2 * size_; }
        /// Does the next `samples` of the work (or what is left, if less); true once it is all
        /// done.
        bool Step(std::size_t samples);
        /// The clip, once every step is done.
        AudioClip Take();

    private:
        const Synth& synth_;
        std::string name_;
        float peakTarget_;
        int rate_;
        std::size_t size_;
        std::vector<float> resampled_;
        float peak_ = 0;
        std::vector<std::int16_t> samples_;
    };

private:
    void Add(long long index, float value);
    float NextNoise();

    std::vector<float> data_;
    int rate_;
    bool wrap_;
    std::uint32_t noise_;
};

}  // namespace platform
