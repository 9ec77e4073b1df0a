// One current context per thread.
#include "platform/engine/EngineContext.h"

namespace platform {

namespace {
thread_local EngineContext* t_current = nullptr;
}  // namespace

EngineContext::EngineContext() : previous_(t_current) {
    t_current = this;
}

EngineContext::~EngineContext() {
    store_.Clear();
    if (t_current == this) t_current = previous_;
}

EngineContext* EngineContext::Current() {
    return t_current;
}

}  // namespace platform
