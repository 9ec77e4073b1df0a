// Sound building blocks for the synthesised clips.
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace platform {

namespace {

constexpr float TWO_PI = 6.28318530717958647692f;

float Envelope(float t, float length, float attack, float decay, float release) {
    if (t < 0 || t >= length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) {
        // A sine-shaped attack starts without a click even on slow pads.
        float x = t / attack;
        e *= 0.5f - 0.5f * std::cos(x * PI);
    }
    if (decay > 0) e *= std::exp(-t / decay);
    float left = length - t;
    if (release > 0 && left < release) e *= left / release;
    return e;
}

}  // namespace

Synth::Synth(float seconds, int sampleRate, bool wrap, std::uint32_t seed)
    : data_(static_cast<std::size_t>(std::max(1.0f, std::round(seconds * sampleRate))), 0.0f),
      rate_(sampleRate),
      wrap_(wrap),
      noise_(seed ? seed : 1) {}

void Synth::Add(long long index, float value) {
    const long long n = static_cast<long long>(data_.size());
    if (wrap_) {
        index %= n;
        if (index < 0) index += n;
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
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

void Synth::AddTone(const Tone& tone) {
    const long long first = std::llround(tone.start * rate_);
    const long long count = std::llround(tone.length * rate_);
    const float glide = tone.freqEnd > 0 ? tone.freqEnd / tone.freq : 1.0f;
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate_;
        float f = tone.freq * (glide != 1.0f ? std::pow(glide, t / tone.length) : 1.0f);
        if (tone.vibratoDepth > 0) f *= 1.0f + tone.vibratoDepth * std::sin(TWO_PI * tone.vibratoHz * t);
        phase += static_cast<double>(f) / rate_;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase) * TWO_PI;
        float s = 0;
        switch (tone.wave) {
            case Wave::Sine:
                s = std::sin(p);
                break;
            case Wave::Triangle: {
                float x = static_cast<float>(phase);
                s = x < 0.5f ? 4 * x - 1 : 3 - 4 * x;
                break;
            }
            case Wave::Warm:
                s = (std::sin(p) + 0.3f * std::sin(2 * p) + 0.12f * std::sin(3 * p)) / 1.42f;
                break;
        }
        Add(first + i, s * tone.amp * Envelope(t, tone.length, tone.attack, tone.decay, tone.release));
    }
}

void Synth::AddPluck(float start, float freq, float amp, float seconds, float brightness) {
    // Karplus-Strong: a burst of noise circulating through a delay line with an averaging filter.
    const int period = std::max(2, static_cast<int>(std::lround(rate_ / freq)));
    std::vector<float> line(static_cast<std::size_t>(period));
    float lp = 0;
    const float b = std::clamp(brightness, 0.05f, 1.0f);
    for (float& v : line) {
        lp += b * (NextNoise() - lp);
        v = lp;
    }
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
    float out = 0;
    std::size_t pos = 0;
    for (long long i = 0; i < count; ++i) {
        std::size_t next = (pos + 1) % line.size();
        float v = line[pos];
        line[pos] = loss * 0.5f * (v + line[next]);
        pos = next;
        out += 0.5f * (v - out);
        float t = static_cast<float>(i) / rate_;
        Add(first + i, out * amp * Envelope(t, seconds, 0.002f, 0, 0.03f));
    }
}

void Synth::AddBell(float start, float freq, float amp, float seconds, bool metallic) {
    struct Partial {
        float ratio, gain, life;
    };
    static constexpr Partial HARMONIC[] = {
        {1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.0f, 0.2f, 0.4f}, {4.2f, 0.1f, 0.25f}};
    // Modes of a free bar: inharmonic, so the ear hears metal rather than a note.
    static constexpr Partial BAR[] = {{1.0f, 1.0f, 1.0f},
                                      {2.756f, 0.6f, 0.7f},
                                      {5.404f, 0.35f, 0.45f},
                                      {8.933f, 0.2f, 0.3f}};
    const Partial* partials = metallic ? BAR : HARMONIC;
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = start;
        t.length = seconds;
        t.freq = freq * partials[i].ratio;
        if (t.freq > rate_ * 0.45f) continue;
        t.amp = amp * partials[i].gain / 1.75f;
        t.attack = 0.002f;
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
    float ic1 = 0, ic2 = 0;
    for (long long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate_;
        float fc = noise.cutoff * (sweep != 1.0f ? std::pow(sweep, t / noise.length) : 1.0f);
        fc = std::clamp(fc, 20.0f, rate_ * 0.45f);
        // A state-variable filter in the trapezoidal form stays stable while its cutoff moves.
        float g = std::tan(PI * fc / rate_);
        float a1 = 1.0f / (1.0f + g * (g + k));
        float a2 = g * a1;
        float a3 = g * a2;
        float v0 = NextNoise();
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        float s = noise.filter == Filter::LowPass    ? v2
                  : noise.filter == Filter::BandPass ? v1 * k
                                                     : v0 - k * v1 - v2;
        Add(first + i, s * noise.amp *
                           Envelope(t, noise.length, noise.attack, noise.decay, noise.release));
    }
}

AudioClip Synth::Finish(std::string name, float peakTarget) const {
    std::vector<float> v = data_;
    if (!wrap_) {
        const std::size_t in = std::min(v.size(), static_cast<std::size_t>(rate_ / 500));
        const std::size_t out = std::min(v.size(), static_cast<std::size_t>(rate_ / 100));
        for (std::size_t i = 0; i < in; ++i) v[i] *= static_cast<float>(i) / in;
        for (std::size_t i = 0; i < out; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / out;
    }
    float peak = 0;
    for (float s : v) peak = std::max(peak, std::abs(s));
    const float scale = peak > 1e-9f ? std::clamp(peakTarget, 0.0f, 0.99f) / peak : 0.0f;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate_;
    clip.samples.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        clip.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return clip;
}

}  // namespace platform
