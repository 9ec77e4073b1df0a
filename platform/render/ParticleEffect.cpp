#include "platform/render/ParticleEffect.h"

#include "platform/engine/Engine.h"

namespace platform {

void ParticleEffect::Play() { startedAt = GetEngine().GetTime().time; }

}  // namespace platform
