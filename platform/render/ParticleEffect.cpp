// Bursts remember only when they started; the renderer works out every particle from that.
#include "platform/engine/EngineContext.h"
#include "platform/render/ParticleEffect.h"


namespace platform {

void ParticleEffect::Play() { startedAt = GetEngine().GetTime().time; }

bool ParticleEffect::IsPlaying(double now) const {
    if (startedAt < 0) return false;
    return loop || now - startedAt <= double(duration);
}

}  // namespace platform
