// Samples drawn once, on first use.
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <mutex>

namespace platform {

// Holds a clip's samples or the recipe for them, shared by the clip's copies, and lets the first
// request run the recipe while other threads wait in call_once for the result. A recipe that
// throws leaves the flag unset, so the next request tries again.
struct AudioClip::Lazy {
    Recipe recipe;
    std::once_flag once;
    std::atomic<bool> drawn{false};
    std::vector<std::int16_t> samples;

    const std::vector<std::int16_t>& Get() {
        std::call_once(once, [this] {
            if (recipe) samples = recipe();
            recipe = nullptr;
            drawn = true;
        });
        return samples;
    }
};

AudioClip::AudioClip(std::string clipName, int rate, std::vector<std::int16_t> ready)
    : name(std::move(clipName)), sampleRate(rate), lazy_(std::make_shared<Lazy>()) {
    lazy_->samples = std::move(ready);
    // Spends the flag, so Get leaves the ready samples as they are.
    std::call_once(lazy_->once, [this] { lazy_->drawn = true; });
}

AudioClip::AudioClip(std::string clipName, int rate, Recipe recipe)
    : name(std::move(clipName)), sampleRate(rate), lazy_(std::make_shared<Lazy>()) {
    lazy_->recipe = std::move(recipe);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    static const std::vector<std::int16_t> none;
    return lazy_ ? lazy_->Get() : none;
}

bool AudioClip::Drawn() const {
    return !lazy_ || lazy_->drawn;
}

std::vector<std::int16_t> AudioClip::TakeSamples() {
    if (!lazy_) return {};
    // Copies of the clip share these samples, so they lose them too.
    lazy_->Get();
    return std::move(lazy_->samples);
}

}  // namespace platform
