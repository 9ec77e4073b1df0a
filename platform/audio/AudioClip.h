// A sound in memory: mono 16-bit samples, synthesised in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A named clip. Samples are mono, signed 16-bit, at `sampleRate`.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    /// Owned by the audio system that played it (a decoded chunk); opaque here.
    mutable std::shared_ptr<void> backendData;

    float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

}  // namespace platform
