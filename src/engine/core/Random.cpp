/*
 * Maps raw 64-bit generator output to integer and float ranges.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening before subtracting avoids int overflow: -2000000000 to 2000000000 gives a span of
    // 4000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps the result unbiased.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    // For a span of 10, UINT64_MAX % 10 is 5, so the top six values are redrawn.
    do {
        draw = _generator();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits map exactly onto floats in [0, 1].
    return static_cast<float>(_generator() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
