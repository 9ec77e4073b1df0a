// Our own Mersenne twister and range mapping, so that a seed gives the same game on every
// standard library.
#include "platform/engine/Random.h"
#include "platform/engine/EngineContext.h"

namespace platform {

// Fills a block of 624 words from a seed, renews it whenever it runs out and scrambles one word
// per draw; the range methods map those words onto integers or floats. The static methods forward
// to the running engine's source, so their callers share one stream, and an extra or missing draw
// shifts the results that follow.
void RandomSource::Seed(std::uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < 624; ++i)
        state_[i] =
            1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    index_ = 624;
}

std::uint32_t RandomSource::Next() {
    if (index_ >= 624) {
        // Renewed in place, so order matters: from i = 227 on, (i + 397) % 624 wraps to words
        // already renewed in this pass.
        for (int i = 0; i < 624; ++i) {
            std::uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % 624] & 0x7fffffffu);
            state_[i] = state_[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        index_ = 0;
    }
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

namespace {
/// A uniform draw in [0, span) for 1 <= span <= 2^32; rejection keeps every value equally likely.
std::uint64_t DrawBelow(RandomSource& source, std::uint64_t span) {
    // Largest multiple of span up to 2^32. For span 10 it is 4294967290, so the top six words are
    // drawn again.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = source.Next();
    } while (r >= limit);
    return r % span;
}
}  // namespace

int RandomSource::Range(int a, int b) {
    // An empty range uses up no draw.
    if (b <= a) return a;
    std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{b} - a);
    return static_cast<int>(a + static_cast<std::int64_t>(DrawBelow(*this, span)));
}

int RandomSource::RangeInclusive(int a, int b) {
    if (b <= a) return a;
    // Widened first: the full int range gives 2^32, which 32 bits cannot hold.
    std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{b} - a) + 1;
    return static_cast<int>(a + static_cast<std::int64_t>(DrawBelow(*this, span)));
}

float RandomSource::Range(float a, float b) {
    // Dividing by the largest word lets u reach exactly 1.
    double u = static_cast<double>(Next()) / 4294967295.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
    return Source().Range(a, b);
}
int Random::RangeInclusive(int a, int b) {
    return Source().RangeInclusive(a, b);
}
float Random::Range(float a, float b) {
    return Source().Range(a, b);
}
float Random::Value() {
    return Source().Range(0.0f, 1.0f);
}
RandomSource& Random::Source() {
    return EngineContext::Running().GetRandom();
}

}  // namespace platform
