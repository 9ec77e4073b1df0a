// Bursts remember only when they started; the renderer works out every particle from that.
#include "platform/render/ParticleEffect.h"
#include "platform/engine/EngineContext.h"

namespace platform {

void ParticleEffect::Play() {
    startedAt = GetEngine().GetTime().time;
}

bool ParticleEffect::IsPlaying(double now) const {
    if (startedAt < 0) return false;
    return loop || now - startedAt <= double(duration);
}

}  // namespace platform
