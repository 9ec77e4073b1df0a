// The paths of the eight effects: ballistic bursts, drifting smoke, rising hearts, an orbiting
// whirl. Each is a closed-form function of age.
#include "platform/render/gl/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Downward acceleration of merge bursts and coins, multiplied by the burst's size; confetti uses a
// weaker one.
constexpr float GRAVITY = 9.8f;

/// A small integer hash; eight independent uniform numbers per particle.
struct Dice {
    std::uint32_t state;
    // The added 1 keeps seed 0 with index 0 from starting at state 0, which Next would never
    // leave. The first number is thrown away.
    Dice(std::uint32_t seed, int index)
        : state(seed * 747796405u + std::uint32_t(index) * 2891336453u + 1u) {
        Next();
    }
    float Next() {
        state ^= state >> 16;
        state *= 0x7feb352du;
        state ^= state >> 15;
        state *= 0x846ca68bu;
        state ^= state >> 16;
        // 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
        return float(state & 0xffffff) / float(0x1000000);
    }
};

// Factors above 1 brighten, hence the clamp; alpha is kept.
Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Takes h from 0 to 1 round the colour wheel. No channel drops below 0.25, so the colours stay
// pastel: h = 0 gives (1, 0.25, 0.25) and h = 1/3 gives (0.25, 1, 0.25).
Color Hue(float h) {
    auto ch = [&](float n) {
        float k = std::fmod(n + h * 6.0f, 6.0f);
        return 1.0f - 0.75f * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    return {ch(5), ch(3), ch(1), 1};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * std::clamp(a, 0.0f, 1.0f)};
}

}  // namespace

// Appends the particles alive at `age` and leaves earlier entries in `out`. Nothing is kept
// between calls: the dice are reseeded from the burst's seed and the particle's index, so a
// particle follows the same path however often or unevenly it is sampled.
void ParticleSimulator::Sample(const Burst& b, float age, Vec3 origin,
                               std::vector<ParticleInstance>& out) {
    if (age < 0 || b.count <= 0) return;
    const float s = b.size;
    // The floor keeps `life` above zero, as it is a divisor below.
    const float dur = std::max(0.05f, b.duration);
    for (int i = 0; i < b.count; ++i) {
        Dice d(b.seed, i);
        float r[8];
        // All eight are drawn before the switch, so a change to how one effect uses them cannot
        // shift the others.
        for (float& v : r) v = d.Next();
        // Lifetimes spread from 55% to 100% of the duration, so particles do not vanish together.
        const float life = dur * (0.55f + 0.45f * r[0]);
        if (age > life) continue;
        const float t = age / life;
        ParticleInstance p;
        switch (b.kind) {
            case EffectKind::MergeBurst: {
                // Elevations of 0.2 to 1.3 radians, about 11 to 74 degrees, so each piece starts
                // upwards.
                float theta = 2 * PI * r[1], elev = 0.2f + 1.1f * r[2];
                float speed = (2.5f + 3.0f * r[3]) * s;
                Vec3 v{std::cos(theta) * std::cos(elev) * speed, std::sin(elev) * speed,
                       std::sin(theta) * std::cos(elev) * speed};
                p.position = origin + v * age + Vec3{0, -0.5f * GRAVITY * age * age * s, 0};
                float k = (0.16f + 0.14f * r[4]) * s * (1 - t * t);
                p.size = {k, k};
                p.rotation = r[5] * 360 + age * 500 * (r[6] - 0.5f);
                p.color = WithAlpha(Shade(b.color, 0.85f + 0.35f * r[7]), 1 - t * t);
                p.sprite = (i % 3 == 0) ? "disc" : "square";
                break;
            }
            case EffectKind::BombSmoke:
            case EffectKind::WhiteSmoke: {
                const bool bomb = b.kind == EffectKind::BombSmoke;
                // The first two particles of a bomb are its flash. The break below still reaches
                // the push at the end of the loop, while the continue drops the particle once 0.22
                // has passed.
                if (bomb && i < 2) {
                    // The flash: a short bright glow at the centre.
                    float ft = age / 0.22f;
                    if (ft > 1) continue;
                    float k = (2.4f + 0.8f * float(i)) * s * (0.6f + 0.6f * ft);
                    p.position = origin + Vec3{0, 0.3f * s, 0};
                    p.size = {k, k};
                    p.color = WithAlpha(
                        i == 0 ? Color{1, 0.85f, 0.45f, 1} : Color{1, 0.55f, 0.2f, 1}, 1 - ft);
                    p.sprite = "soft";
                    break;
                }
                float theta = 2 * PI * r[1];
                float spread = (1.2f + 2.2f * r[2]) * s;
                // The distance covered at a speed decaying as exp(-3 * age): it levels off at a
                // third of v, so the smoke spreads fast and then hangs while the added rise goes
                // on.
                float drift = (1 - std::exp(-3.0f * age)) / 3.0f;
                Vec3 v{std::cos(theta) * spread, (bomb ? 0.6f : 1.4f) * r[3] * s,
                       std::sin(theta) * spread};
                p.position = origin + v * drift + Vec3{0, (bomb ? 0.5f : 1.1f) * age * s, 0};
                float k = (0.5f + 0.6f * r[4]) * s * (0.6f + 1.2f * t);
                p.size = {k, k};
                p.rotation = r[5] * 360 + age * 40;
                Color base =
                    bomb ? Color{0.26f + 0.14f * r[6], 0.26f + 0.13f * r[6], 0.3f + 0.12f * r[6], 1}
                         : Color{0.94f + 0.06f * r[6], 0.95f + 0.05f * r[6], 0.97f, 1};
                // Fades in over the first twelfth of a second, so puffs do not pop up, then thins
                // out towards the end of life.
                p.color = WithAlpha(base, 0.8f * (1 - t) * std::min(1.0f, age * 12));
                p.sprite = "smoke";
                break;
            }
            case EffectKind::Hearts: {
                float theta = 2 * PI * r[1];
                float radius = 0.6f * r[2] * s;
                float rise = (1.0f + 0.8f * r[3]) * s;
                p.position = origin + Vec3{std::cos(theta) * radius +
                                               std::sin(age * 4 + r[4] * 6) * 0.2f * s,
                                           0.2f * s + rise * age, std::sin(theta) * radius};
                // Grows to full size in an eighth of a second; the cube holds it there until late,
                // with 87.5% left at half life.
                float k = (0.26f + 0.14f * r[5]) * s * std::min(1.0f, age * 8) * (1 - t * t * t);
                p.size = {k, k};
                p.rotation = (r[6] - 0.5f) * 40 + std::sin(age * 5 + r[7] * 6) * 15;
                p.color = WithAlpha(Color::White(), 1 - t * t);
                p.sprite = "heart";
                break;
            }
            case EffectKind::Stars: {
                // One equal slice of the circle per star, with a random shift of at most half a
                // slice. With 8 stars that is 45 degrees and up to 22.5, so directions stay spread
                // out.
                float theta = 2 * PI * (float(i) + 0.5f * r[1]) / float(b.count);
                float speed = (2.5f + 2.0f * r[2]) * s;
                // The same kind of slowing as the smoke's, levelling off at a quarter.
                float travel = (1 - std::exp(-4.0f * age)) / 4.0f;
                p.position = origin + Vec3{std::cos(theta) * speed * travel,
                                           (0.6f + 1.2f * r[3]) * s * travel * 3,
                                           std::sin(theta) * speed * travel};
                float k = (0.3f + 0.15f * r[4]) * s * (1 - t * t);
                p.size = {k, k};
                p.rotation = age * 360 * (r[5] > 0.5f ? 1 : -1);
                p.color = WithAlpha(Color::White(), 1 - t * t);
                p.sprite = (i % 4 == 0) ? "spark" : "star";
                break;
            }
            case EffectKind::Whirl: {
                // Turns at 5 to 8 radians a second while radius and height grow with age, which
                // makes a widening spiral.
                float angle = 2 * PI * r[1] + age * (5 + 3 * r[2]);
                float radius = (0.5f + 1.6f * r[3] + 0.4f * age) * s;
                float height = (r[4] * 0.4f + age * (0.8f + 1.6f * r[5])) * s;
                p.position =
                    origin + Vec3{std::cos(angle) * radius, height, std::sin(angle) * radius};
                float k = (0.25f + 0.25f * r[6]) * s;
                p.size = {k * 1.6f, k};
                // Turns the stretched sprite along with its orbit; the angle is in radians and the
                // rotation in degrees.
                p.rotation = -angle * RAD2DEG;
                p.color = WithAlpha(Color{0.82f, 0.88f, 0.96f, 1},
                                    0.7f * (1 - t) * std::min(1.0f, age * 6));
                p.sprite = (i % 2 == 0) ? "smoke" : "soft";
                break;
            }
            case EffectKind::Coins:
            case EffectKind::Confetti: {
                const bool coins = b.kind == EffectKind::Coins;
                float g = coins ? GRAVITY : 3.5f;
                Vec3 v{(r[1] - 0.5f) * 3.5f * s, (coins ? 5.0f : 4.0f) * (0.7f + 0.5f * r[2]) * s,
                       (r[3] - 0.5f) * 3.5f * s};
                // Confetti's launch travel is age / (1 + 1.5 * age), 0.4 at age 1 and never beyond
                // 2/3, so it soon just falls; coins keep their full speed.
                float drag = coins ? 1.0f : 1.0f / (1.0f + age * 1.5f);
                p.position = origin + v * (age * drag) + Vec3{0, -0.5f * g * age * age * s, 0};
                float k = (coins ? 0.32f : 0.16f) * s * (0.8f + 0.4f * r[4]);
                // Narrowing the sprite by a cosine makes a flat picture look as if it flips. The
                // least width of 0.15 keeps it visible when edge-on.
                float turn = std::fabs(std::cos(age * (6 + 6 * r[5]) + r[6] * 6));
                p.size = {k * std::max(0.15f, turn), k};
                p.rotation = coins ? 0 : r[7] * 360 + age * 200;
                // Solid for the first 80% of life, then a linear fade; (1 - 0.8) * 5 is 1, so
                // there is no jump where it starts.
                p.color = WithAlpha(coins ? Color::White() : Hue(r[7]), t < 0.8f ? 1 : (1 - t) * 5);
                p.sprite = coins ? "coin" : "square";
                break;
            }
        }
        out.push_back(p);
    }
}

}  // namespace platform
