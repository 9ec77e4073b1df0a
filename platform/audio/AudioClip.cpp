// Samples drawn once, on first use, whole or a few steps at a time.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {

// The drawing state behind a clip. Copies of a clip share it through `lazy_`, so drawing one draws
// them all.
struct AudioClip::Lazy {
    /// Held while drawing, so a clip drawn a step at a time on one thread and asked for whole on
    /// another is drawn once, in order.
    std::mutex lock;
    Recipe recipe;
    SteppedRecipe stepped;
    Steps steps;
    std::size_t nextStep = 0;
    std::atomic<bool> drawn{false};
    std::vector<std::int16_t> samples;

    const std::vector<std::int16_t>& Get() {
        // `drawn` is set last, after `samples` is complete, so a reader that sees it true needs no
        // lock.
        if (!drawn) {
            std::lock_guard<std::mutex> hold(lock);
            Draw(SIZE_MAX);
        }
        return samples;
    }

    /// With the lock held.
    std::size_t Draw(std::size_t budget) {
        // Tested again under the lock, because another thread may have finished drawing while this
        // one waited.
        if (drawn) return 0;
        if (recipe) {
            samples = recipe();
            recipe = nullptr;
            drawn = true;
            return samples.size();
        }
        if (stepped) {
            steps = stepped();
            stepped = nullptr;
        }
        std::size_t spent = 0;
        for (; nextStep < steps.steps.size(); ++nextStep) {
            const Steps::Step& step = steps.steps[nextStep];
            // The subtraction gives the budget left and cannot wrap below zero. With a budget of
            // 100 and costs of 60 and 50, the first step runs, the second exceeds the 40 left and
            // waits for the next call. While nothing is spent, a step runs whatever its cost.
            if (spent > 0 && step.cost > budget - std::min(budget, spent)) break;
            step.run();
            spent += step.cost;
        }
        if (nextStep < steps.steps.size()) return spent;
        if (steps.finish) samples = steps.finish();
        // Frees whatever the steps captured, so this must follow `finish`, which may still need
        // it.
        steps = {};
        drawn = true;
        return spent;
    }
};

AudioClip::AudioClip(std::string clipName, int rate, std::vector<std::int16_t> ready)
    : name(std::move(clipName)), sampleRate(rate), lazy_(std::make_shared<Lazy>()) {
    lazy_->samples = std::move(ready);
    lazy_->drawn = true;
}

AudioClip::AudioClip(std::string clipName, int rate, Recipe recipe)
    : name(std::move(clipName)), sampleRate(rate), lazy_(std::make_shared<Lazy>()) {
    lazy_->recipe = std::move(recipe);
}

AudioClip::AudioClip(std::string clipName, int rate, SteppedRecipe recipe)
    : name(std::move(clipName)), sampleRate(rate), lazy_(std::make_shared<Lazy>()) {
    lazy_->stepped = std::move(recipe);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    static const std::vector<std::int16_t> none;
    return lazy_ ? lazy_->Get() : none;
}

bool AudioClip::Drawn() const {
    return !lazy_ || lazy_->drawn;
}

std::size_t AudioClip::DrawSome(std::size_t budget) const {
    if (!lazy_ || lazy_->drawn) return 0;
    std::lock_guard<std::mutex> hold(lazy_->lock);
    return lazy_->Draw(budget);
}

std::vector<std::int16_t> AudioClip::TakeSamples() {
    if (!lazy_) return {};
    lazy_->Get();
    // `drawn` stays true, so the samples are not drawn again for this clip or its copies. The move
    // happens without the lock: nobody else may be reading them.
    return std::move(lazy_->samples);
}

}  // namespace platform
