// Where every particle of a burst is at a given age, worked out from the burst's seed alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/ParticleEffect.h"

namespace platform {

/// One camera-facing particle: world position, size in world units (x may shrink to show a coin
/// or a confetti flake turning), turn in degrees, colour, and the sprite it shows.
struct ParticleInstance {
    Vec3 position;
    Vec2 size;
    float rotation = 0;
    Color color;
    const char* sprite = "disc";
};

/// Particles have no state between frames: each one's path is a function of the burst's seed,
/// its index and the burst's age, so bursts cost nothing while nobody looks at them and replay
/// the same way in the same run.
class ParticleSimulator {
public:
    struct Burst {
        EffectKind kind = EffectKind::MergeBurst;
        Color color = Color::White();
        int count = 24;
        float duration = 1;
        float size = 1;
        std::uint32_t seed = 1;
    };
    /// Appends the particles alive at `age` seconds into the burst, placed around `origin`.
    static void Sample(const Burst& burst, float age, Vec3 origin,
                       std::vector<ParticleInstance>& out);
};

}  // namespace platform
