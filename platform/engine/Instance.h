// The one registered object of a class in the running engine, declared as a static member of the
// class: `static platform::Instance<T> instance;`.
#pragma once

#include <cstddef>

#include "platform/engine/Assert.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

/// Reads like an ObjectRef<T>, but the handle itself lives in the current engine, so every engine
/// has its own registered object and a new engine starts with none. Empty when no engine runs on
/// this thread, and once the target is destroyed.
template <class T>
class Instance {
public:
    constexpr Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Instance& operator=(T* target) {
        EngineContext* context = EngineContext::Current();
        MERGELANE_ASSERT(context != nullptr, "registered an instance with no engine running");
        context->Store().GetOrEmplace<ObjectRef<T>>(Slot()) = ObjectRef<T>(target);
        return *this;
    }
    Instance& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const {
        const ObjectRef<T>* ref = Find();
        return ref ? ref->Get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        MERGELANE_ASSERT(p != nullptr, "dereferenced an empty Instance");
        return p;
    }
    T& operator*() const { return *operator->(); }
    /// A handle to the registered object, to keep past a change of registration.
    operator ObjectRef<T>() const { return ObjectRef<T>(Get()); }
    void Reset() {
        if (EngineContext* context = EngineContext::Current())
            if (ObjectRef<T>* ref = context->Store().Find<ObjectRef<T>>(Slot())) ref->Reset();
    }

    friend bool operator==(const Instance& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Instance& a, const ObjectRef<T>& b) { return a.Get() == b.Get(); }

private:
    // One slot per class, whichever translation unit asks.
    struct Tag {};
    static std::size_t Slot() { return EngineStore::SlotOf<Tag>(); }

    static const ObjectRef<T>* Find() {
        EngineContext* context = EngineContext::Current();
        return context ? context->Store().Find<ObjectRef<T>>(Slot()) : nullptr;
    }
};

}  // namespace platform
