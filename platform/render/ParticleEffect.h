// A burst of particles at an object's placement.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

/// The effects the game shows.
enum class EffectKind { MergeBurst, BombSmoke, Hearts, Stars, WhiteSmoke, Whirl, Coins, Confetti };

/// Emits one burst when enabled (play on awake), or on Play().
class ParticleEffect : public Behaviour {
public:
    EffectKind kind = EffectKind::MergeBurst;
    Color color = Color::White();
    int count = 24;
    float duration = 1.0f;
    /// Game time the current burst started; negative before the first.
    double startedAt = -1;

    void Play();
    void OnEnable() override { Play(); }
};

}  // namespace platform
