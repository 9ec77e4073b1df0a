// Time as the running engine counts it.
#include "platform/engine/Time.h"

#include "platform/engine/EngineContext.h"

namespace platform {

// Forwards each read to the running engine's time record; no value is kept here, so a later call
// sees the engine's current counts.
float Time::DeltaTime() {
    return EngineContext::Running().GetTime().deltaTime;
}
float Time::FixedDeltaTime() {
    return EngineContext::Running().GetTime().fixedDeltaTime;
}
double Time::Now() {
    return EngineContext::Running().GetTime().time;
}
std::uint64_t Time::FrameCount() {
    return EngineContext::Running().GetTime().frameCount;
}

}  // namespace platform
