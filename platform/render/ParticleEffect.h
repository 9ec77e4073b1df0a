// A burst of particles at an object's placement.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

/// The effects the game shows: a merge burst in the cube's colour, a bomb's smoke and flash,
/// rising hearts, stars of a heavy hit, white smoke of a broken heavy cube, a tornado's whirl,
/// coins that burst and fall, and confetti.
enum class EffectKind { MergeBurst, BombSmoke, Hearts, Stars, WhiteSmoke, Whirl, Coins, Confetti };

/// Emits one burst when enabled (play on awake), or on Play(). Particles move with the object.
class ParticleEffect : public Behaviour {
public:
    static constexpr int SCENE_LIST = int(DrawList::Particles);
    int SceneList() const override { return SCENE_LIST; }

    EffectKind kind = EffectKind::MergeBurst;
    Color color = Color::White();
    int count = 24;
    /// Seconds a burst lasts; the longest-lived particle fades out by then.
    float duration = 1.0f;
    /// Scales the spread and the particles' size.
    float size = 1.0f;
    /// Starts over every `duration` seconds while enabled.
    bool loop = false;
    /// Game time the current burst started; negative before the first.
    double startedAt = -1;

    void Play();
    /// Whether particles of the current burst are still showing at game time `now`.
    bool IsPlaying(double now) const;
    void OnEnable() override { Play(); }
};

}  // namespace platform
