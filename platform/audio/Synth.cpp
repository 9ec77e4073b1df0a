// Sound building blocks for the synthesised clips.
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace platform {

namespace {

// Draws sounds additively into one float buffer and turns the sum into a 16-bit clip. The tone,
// pluck and noise generators convert seconds to a start index and a sample count, shape each
// sample with an Envelope and hand it to Add, which wraps or drops what falls outside the buffer;
// a bell is a set of tones. Plucks and noise draw from one shared random state, so changing the
// order of those calls changes the samples. Finish rescales to a requested peak, so amplitudes
// matter only relative to each other within a buffer.
constexpr float TWO_PI = 6.28318530717958647692f;
// Slowly changing parameters (glides, vibrato, filter sweeps) are refreshed this often; far
// faster than the ear follows, and it keeps trigonometry out of the per-sample loop.
constexpr int CONTROL_BLOCK = 32;

/// Attack, exponential decay and release of a sound of `count` samples, stepped per sample.
class Envelope {
public:
    // Times become sample counts here, and the decay becomes a factor per sample: 0.1 s at 44100
    // gives exp(-1/4410), so the level falls to about 37% after 4410 samples. A release longer
    // than the sound makes releaseStart_ negative, and the ramp is then entered part way: 100
    // samples with a release of 150 start at 0.67.
    Envelope(int rate, long long count, float attack, float decay, float release)
        : attack_(std::max(0LL, std::llround(attack * rate))),
          releaseStart_(count - std::max(0LL, std::llround(release * rate))),
          count_(count),
          decayStep_(decay > 0 ? std::exp(-1.0f / (decay * rate)) : 1.0f) {}

    // Call once per sample, with i rising from 0: the decay advances with each call, while attack
    // and release are worked out from i. The decay already runs during the attack.
    float Next(long long i) {
        float e = decay_;
        decay_ *= decayStep_;
        if (i < attack_) {
            // Smoothstep: starts and ends flat, so even a slow pad starts without a click.
            float x = static_cast<float>(i) / static_cast<float>(attack_);
            e *= x * x * (3 - 2 * x);
        }
        if (i >= releaseStart_ && count_ > releaseStart_)
            e *= static_cast<float>(count_ - i) / static_cast<float>(count_ - releaseStart_);
        return e;
    }

private:
    long long attack_;
    long long releaseStart_;
    long long count_;
    float decayStep_;
    float decay_ = 1.0f;
};

}  // namespace

// At least one sample is kept, so the modulo in Add never divides by zero. A zero seed is replaced
// because xorshift would stay at zero forever.
Synth::Synth(float seconds, int sampleRate, bool wrap, std::uint32_t seed)
    : data_(static_cast<std::size_t>(std::max(1.0f, std::round(seconds * sampleRate))), 0.0f),
      rate_(sampleRate),
      wrap_(wrap),
      noise_(seed ? seed : 1) {}

void Synth::Add(long long index, float value) {
    const long long n = static_cast<long long>(data_.size());
    // The remainder keeps the sign of the index, hence the correction: with 1000 samples, 1005
    // lands on 5, and -3 stays -3 until 1000 is added, giving 997.
    if (wrap_) {
        if (index >= n || index < 0) {
            index %= n;
            if (index < 0) index += n;
        }
    } else if (index < 0 || index >= n) {
        return;
    }
    data_[static_cast<std::size_t>(index)] += value;
}

float Synth::NextNoise() {
    // xorshift32: cheap, and the same clip comes out on every run.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    // Maps the 32-bit state to the range -1 to 1.
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

void Synth::AddTone(const Tone& tone) {
    const long long first = std::llround(tone.start * rate_);
    const long long count = std::llround(tone.length * rate_);
    // The glide is a frequency ratio, so equal times give equal musical intervals: 440 to 880
    // passes about 622 half way.
    const float glide = tone.freqEnd > 0 ? tone.freqEnd / tone.freq : 1.0f;
    const bool moving = glide != 1.0f || tone.vibratoDepth > 0;
    Envelope env(rate_, count, tone.attack, tone.decay, tone.release);
    // A rotating phasor gives sine and cosine of the phase with four multiplications a sample.
    float c = 1, s = 0, cw = 1, sw = 0;
    double phase = 0;
    float step = 0;
    for (long long i = 0; i < count; ++i) {
        if (i % CONTROL_BLOCK == 0) {
            float t = static_cast<float>(i) / rate_;
            float f = tone.freq;
            if (moving) {
                if (glide != 1.0f) f *= std::pow(glide, t / tone.length);
                if (tone.vibratoDepth > 0)
                    f *= 1.0f + tone.vibratoDepth * std::sin(TWO_PI * tone.vibratoHz * t);
            }
            // Cycles per sample. Only the rotation speed changes between blocks; the angle in c
            // and s carries on, so a glide makes no phase jump.
            step = f / rate_;
            cw = std::cos(TWO_PI * step);
            sw = std::sin(TWO_PI * step);
            // Repeated rotation lets rounding errors build up in the phasor's length, which would
            // slowly change the loudness; this brings it back to 1.
            float norm = 1.0f / std::sqrt(c * c + s * s);
            c *= norm;
            s *= norm;
        }
        float out = 0;
        switch (tone.wave) {
            case Wave::Sine:
                out = s;
                break;
            case Wave::Triangle: {
                float x = static_cast<float>(phase);
                // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back, so x = 0.25 gives 0.
                out = x < 0.5f ? 4 * x - 1 : 3 - 4 * x;
                phase += step;
                phase -= std::floor(phase);
                break;
            }
            // Uses sin 2p = 2sc, which turns 0.3 into 0.6, and sin 3p = s(3 - 4s²). Dividing by 1
            // + 0.3 + 0.12 keeps the result within -1 and 1.
            case Wave::Warm:
                // sin p + 0.3 sin 2p + 0.12 sin 3p, from sin p and cos p alone.
                out = (s + 0.6f * s * c + 0.12f * s * (3 - 4 * s * s)) / 1.42f;
                break;
        }
        Add(first + i, out * tone.amp * env.Next(i));
        // The new cosine waits in nc because the sine on the next line still needs the old one.
        float nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
    }
}

void Synth::AddPluck(float start, float freq, float amp, float seconds, float brightness) {
    // Karplus-Strong: a burst of noise circulating through a delay line with an averaging filter.
    const int period = std::max(2, static_cast<int>(std::lround(rate_ / freq)));
    std::vector<float> line(static_cast<std::size_t>(period));
    float lp = 0;
    const float b = std::clamp(brightness, 0.05f, 1.0f);
    for (float& v : line) {
        // A one-pole low-pass darkens the burst: b = 1 leaves the noise as it is, smaller values
        // smooth it more.
        lp += b * (NextNoise() - lp);
        v = lp;
    }
    // The averaging filter does not damp a constant offset, so it is removed before the string
    // starts. Scaling to the peak then makes the loudness independent of the noise drawn.
    float mean = 0;
    for (float v : line) mean += v;
    mean /= static_cast<float>(period);
    float peak = 1e-6f;
    for (float& v : line) {
        v -= mean;
        peak = std::max(peak, std::abs(v));
    }
    for (float& v : line) v /= peak;

    const long long first = std::llround(start * rate_);
    const long long count = std::llround(seconds * rate_);
    // Loss per round trip so the string has fallen by about 60 dB after `seconds`.
    const float loss = std::pow(0.001f, static_cast<float>(period) / (seconds * rate_));
    Envelope env(rate_, count, 0.002f, 0, 0.03f);
    float out = 0;
    std::size_t pos = 0;
    for (long long i = 0; i < count; ++i) {
        std::size_t next = pos + 1 == line.size() ? 0 : pos + 1;
        float v = line[pos];
        // Averaging neighbours weakens high partials on each trip more than low ones, which
        // mellows the string as it rings.
        line[pos] = loss * 0.5f * (v + line[next]);
        pos = next;
        out += 0.5f * (v - out);
        Add(first + i, out * amp * env.Next(i));
    }
}

void Synth::AddBell(float start, float freq, float amp, float seconds, bool metallic) {
    struct Partial {
        float ratio, gain, life;
    };
    static constexpr Partial HARMONIC[] = {
        {1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.0f, 0.2f, 0.4f}, {4.2f, 0.1f, 0.25f}};
    // Modes of a free bar: inharmonic, so the ear hears metal rather than a note.
    static constexpr Partial BAR[] = {
        {1.0f, 1.0f, 1.0f}, {2.756f, 0.6f, 0.7f}, {5.404f, 0.35f, 0.45f}, {8.933f, 0.2f, 0.3f}};
    const Partial* partials = metallic ? BAR : HARMONIC;
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = start;
        t.length = seconds;
        t.freq = freq * partials[i].ratio;
        // Partials close to half the sample rate are left out, since beyond it they would fold
        // back as false pitches.
        if (t.freq > rate_ * 0.45f) continue;
        // 1.75 is the sum of the harmonic gains; the bar's add up to 2.15, so a metallic bell can
        // briefly exceed amp.
        t.amp = amp * partials[i].gain / 1.75f;
        t.attack = 0.002f;
        // Higher partials have shorter lives: in a one-second harmonic bell the time constants run
        // from 0.3 s down to 0.075 s.
        t.decay = seconds * 0.3f * partials[i].life;
        t.release = std::min(0.05f, seconds / 4);
        AddTone(t);
    }
}

void Synth::AddNoise(const Noise& noise) {
    const long long first = std::llround(noise.start * rate_);
    const long long count = std::llround(noise.length * rate_);
    const float sweep = noise.cutoffEnd > 0 ? noise.cutoffEnd / noise.cutoff : 1.0f;
    const float k = 1.0f / std::max(0.1f, noise.q);
    Envelope env(rate_, count, noise.attack, noise.decay, noise.release);
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
    for (long long i = 0; i < count; ++i) {
        if (i % CONTROL_BLOCK == 0) {
            float t = static_cast<float>(i) / rate_;
            float fc = noise.cutoff * (sweep != 1.0f ? std::pow(sweep, t / noise.length) : 1.0f);
            // The tangent below grows without bound towards half the sample rate, so the cutoff
            // stops short of it.
            fc = std::clamp(fc, 20.0f, rate_ * 0.45f);
            // A state-variable filter in the trapezoidal form stays stable while its cutoff
            // moves.
            float g = std::tan(PI * fc / rate_);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        float v0 = NextNoise();
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 are the filter's memory and must be updated on every sample, whichever
        // output is chosen.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        float out = noise.filter == Filter::LowPass    ? v2
                    : noise.filter == Filter::BandPass ? v1 * k
                                                       : v0 - k * v1 - v2;
        Add(first + i, out * noise.amp * env.Next(i));
    }
}

void Synth::AddRepeated(const Synth& loop, float gain) {
    AddRepeated(loop, gain, 0, data_.size());
}

void Synth::AddRepeated(const Synth& loop, float gain, std::size_t from, std::size_t to) {
    if (loop.data_.empty()) return;
    to = std::min(to, data_.size());
    for (std::size_t i = from; i < to; ++i) data_[i] += gain * loop.data_[i % loop.data_.size()];
}

AudioClip Synth::Finish(std::string name, float peakTarget, int outputRate) const {
    Finishing finishing(*this, std::move(name), peakTarget, outputRate);
    finishing.Step(finishing.Work());
    return finishing.Take();
}

Synth::Finishing::Finishing(const Synth& synth, std::string name, float peak, int outputRate)
    : synth_(synth),
      name_(std::move(name)),
      peakTarget_(peak),
      rate_(outputRate > 0 ? outputRate : synth.rate_) {
    const double step = static_cast<double>(synth_.rate_) / rate_;
    size_ = rate_ == synth_.rate_ ? synth_.data_.size()
                                  : static_cast<std::size_t>(std::llround(
                                        static_cast<double>(synth_.data_.size()) / step));
    // Reserved, not filled: the steps write each sample once, in order.
    resampled_.reserve(size_);
    samples_.reserve(size_);
}

bool Synth::Finishing::Step(std::size_t samples) {
    const std::vector<float>& data = synth_.data_;
    const std::size_t n = data.size();
    const double step = static_cast<double>(synth_.rate_) / rate_;
    // Fades of the first and last milliseconds, unless the buffer wraps.
    const std::size_t in =
        synth_.wrap_ ? 0 : std::min(size_, static_cast<std::size_t>(rate_ / 500));
    const std::size_t out =
        synth_.wrap_ ? 0 : std::min(size_, static_cast<std::size_t>(rate_ / 100));
    for (; samples > 0 && resampled_.size() < size_; --samples) {
        const std::size_t i = resampled_.size();
        float v;
        if (rate_ == synth_.rate_) {
            v = data[i];
        } else {
            double at = static_cast<double>(i) * step;
            auto j = static_cast<std::size_t>(at);
            // A wrapped buffer interpolates across its seam, so the loop stays seamless.
            std::size_t k = j + 1 < n ? j + 1 : (synth_.wrap_ ? 0 : n - 1);
            float f = static_cast<float>(at - static_cast<double>(j));
            v = data[std::min(j, n - 1)] * (1 - f) + data[k] * f;
        }
        if (i < in) v *= static_cast<float>(i) / static_cast<float>(in);
        if (size_ - 1 - i < out) v *= static_cast<float>(size_ - 1 - i) / static_cast<float>(out);
        peak_ = std::max(peak_, std::abs(v));
        resampled_.push_back(v);
    }
    // The scale needs the peak of every sample, so rounding starts once all are made.
    const float scale = peak_ > 1e-9f ? std::clamp(peakTarget_, 0.0f, 0.99f) / peak_ : 0.0f;
    for (; samples > 0 && samples_.size() < size_; --samples) {
        const float v = resampled_[samples_.size()];
        samples_.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f)));
    }
    if (samples_.size() < size_) return false;
    resampled_ = {};
    return true;
}

AudioClip Synth::Finishing::Take() {
    return AudioClip(std::move(name_), rate_, std::move(samples_));
}

}  // namespace platform
