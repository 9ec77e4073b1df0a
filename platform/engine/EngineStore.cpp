// Slot numbers and the store's teardown order.
#include "platform/engine/EngineStore.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::size_t> g_nextSlot{0};
}  // namespace

std::size_t EngineStore::NewSlot() {
    return g_nextSlot.fetch_add(1, std::memory_order_relaxed);
}

void EngineStore::Clear() {
    // A value's destructor may look another one up, so each goes while the older ones remain.
    while (!order_.empty()) {
        std::size_t slot = order_.back();
        order_.pop_back();
        std::unique_ptr<Entry> gone = std::move(slots_[slot]);
        gone.reset();
    }
    slots_.clear();
}

}  // namespace platform
