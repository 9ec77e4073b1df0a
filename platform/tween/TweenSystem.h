// Runs the tweens of the scene once per frame.
#pragma once

#include <memory>

namespace platform {

/// Owns every running tween; the frame advances them after the timer phase.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Advance(float dt);

    struct Impl;
    Impl& GetImpl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
