// Callbacks of a service, run on the main thread on a later frame than the call that posted them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

/// A service's outbox. A callback posted during frame N runs in the pump of frame N + 1 or
/// later, never inside the call that caused it, so the game sees the same order on every
/// platform: the call returns first, its outcome arrives afterwards.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    /// Runs, in posting order, every callback posted before this frame. Callbacks they post
    /// wait for a later pump.
    void Pump(std::uint64_t frame);
    bool Empty() const { return pending_.empty(); }

private:
    struct Pending {
        std::uint64_t frame;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    /// The frame whose pump ran last; calls made after it belong to the next frame.
    std::uint64_t lastPumped_ = 0;
};

}  // namespace platform
