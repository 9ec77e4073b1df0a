// A value every engine keeps its own copy of, declared where a process-wide variable would be.
#pragma once

#include <cstddef>

#include "platform/engine/Assert.h"
#include "platform/engine/EngineContext.h"

namespace platform {

/// Reads and assigns like a T. Each engine starts from `initial` and keeps its changes for its
/// lifetime; with no engine on this thread it reads `initial` and cannot be changed.
template <class T>
class PerEngine {
public:
    explicit PerEngine(T initial) : initial_(initial), slot_(EngineStore::NewSlot()) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    const T& Value() const {
        EngineContext* context = EngineContext::Current();
        if (!context) return initial_;
        const T* value = context->Store().Find<T>(slot_);
        return value ? *value : initial_;
    }
    operator const T&() const { return Value(); }

    T& Mutable() {
        EngineContext* context = EngineContext::Current();
        MERGELANE_ASSERT(context != nullptr, "changed a per-engine value with no engine running");
        return context->Store().GetOrEmplace<T>(slot_, initial_);
    }
    PerEngine& operator=(const T& value) {
        Mutable() = value;
        return *this;
    }
    PerEngine& operator+=(const T& value) {
        Mutable() += value;
        return *this;
    }
    PerEngine& operator-=(const T& value) {
        Mutable() -= value;
        return *this;
    }
    /// Back to the value a new engine starts from.
    void Reset() {
        if (EngineContext::Current()) Mutable() = initial_;
    }

private:
    const T initial_;
    const std::size_t slot_;
};

}  // namespace platform
