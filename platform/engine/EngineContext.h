// What every part of one engine shares, reachable from the thread the engine runs on.
#pragma once

#include "platform/engine/Assert.h"
#include "platform/engine/EngineStore.h"

namespace platform {

/// The ground every subsystem stands on. A context is current on the thread that made it until
/// it goes, so two engines on two threads never see each other's state; a context made while
/// another is current on the same thread hides it until then.
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The context of this thread, or nullptr when no engine runs on it.
    static EngineContext* Current();

    EngineStore& Store() { return store_; }

    /// Makes `service` the one this engine's code reaches as Service<T>().
    template <class T>
    void Provide(T* service) {
        store_.Get<T*>() = service;
    }
    /// The service of type T handed in with Provide, or nullptr.
    template <class T>
    T* FindService() const {
        T* const* found = store_.Find<T*>();
        return found ? *found : nullptr;
    }
    template <class T>
    T& Service() const {
        T* service = FindService<T>();
        MERGELANE_ASSERT(service != nullptr, "the engine has no such service");
        return *service;
    }

private:
    EngineStore store_;
    EngineContext* previous_;
};

}  // namespace platform
