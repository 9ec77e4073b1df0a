// The services' outbox.
#include "platform/services/MainThreadQueue.h"

namespace platform {

// If frame 7 was pumped last, the entry is stamped 8: pump 8 keeps it, pump 9 runs it.
void MainThreadQueue::Post(std::function<void()> fn) {
    pending_.push_back({lastPumped_ + 1, std::move(fn)});
}

void MainThreadQueue::Pump(std::uint64_t frame) {
    lastPumped_ = frame;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.frame < frame ? due : later).push_back(std::move(p));
    // Settled before the callbacks run, so they may post freely.
    pending_ = std::move(later);
    for (Pending& p : due) p.fn();
}

}  // namespace platform
