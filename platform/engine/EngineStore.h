// State that belongs to one engine and lives exactly as long as it: the game's manager handles,
// tuning values and engine-owned services. Keyed by slot numbers handed out once per process, so
// a lookup is an index into a short vector.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class EngineStore {
public:
    EngineStore() = default;
    EngineStore(const EngineStore&) = delete;
    EngineStore& operator=(const EngineStore&) = delete;
    ~EngineStore() { Clear(); }

    /// A slot number no other caller in this process gets. Safe from any thread.
    static std::size_t NewSlot();
    /// The slot of the value of type T (one per type).
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot();
        return slot;
    }

    /// The value in `slot`, or nullptr while none was made. The slot must hold a T.
    template <class T>
    T* Find(std::size_t slot) const {
        if (slot >= slots_.size() || !slots_[slot]) return nullptr;
        return &static_cast<Holder<T>*>(slots_[slot].get())->value;
    }
    /// The value in `slot`, made from `args` on first use.
    template <class T, class... Args>
    T& GetOrEmplace(std::size_t slot, Args&&... args) {
        if (T* found = Find<T>(slot)) return *found;
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& value = holder->value;
        slots_[slot] = std::move(holder);
        order_.push_back(slot);
        return value;
    }

    /// The engine's one value of type T, or nullptr while none was made.
    template <class T>
    T* Find() const {
        return Find<T>(SlotOf<T>());
    }
    /// The engine's one value of type T, made from `args` on first use.
    template <class T, class... Args>
    T& Get(Args&&... args) {
        return GetOrEmplace<T>(SlotOf<T>(), std::forward<Args>(args)...);
    }

    /// Destroys every value, the newest first, so a value may use the ones made before it.
    void Clear();

private:
    struct Entry {
        virtual ~Entry() = default;
    };
    template <class T>
    struct Holder final : Entry {
        template <class... Args>
        explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };

    std::vector<std::unique_ptr<Entry>> slots_;
    /// Slots in the order their values were made.
    std::vector<std::size_t> order_;
};

}  // namespace platform
