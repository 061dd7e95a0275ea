/*
 * Turns a 32-bit seed into a repeatable stream of draws. InitState spreads the seed over four
 * state words, NextUInt32 steps them, and the Range overloads map the resulting bits to an
 * interval. The draws share that state, so their number and order decide what later ones return: a
 * float takes one step, an int one or more, and an int with equal bounds none.
 */
#include "platform/random/SeededRandom.h"

#include <algorithm>

namespace plat {
namespace {

// k must be from 1 to 31, because k = 0 would shift a 32-bit value by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(uint32_t seed) {
    InitState(seed);
}

void SeededRandom::InitState(uint32_t seed) {
    uint64_t sm = seed;
    for (size_t i = 0; i < state_.size(); i += 2) {
        uint64_t v = SplitMix64(sm);
        state_[i] = static_cast<uint32_t>(v);
        state_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
    // xoshiro must not start from the all-zero state.
    if (std::all_of(state_.begin(), state_.end(), [](uint32_t w) { return w == 0; })) state_[0] = 1;
}

uint32_t SeededRandom::NextUInt32() {
    // The result and t both need state_[1] as it was before the xors below change it.
    const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int SeededRandom::Range(int min, int maxExclusive) {
    if (min == maxExclusive) return min;
    // A reversed range gives (maxExclusive, min]: the bound that is excluded stays excluded.
    const bool reversed = maxExclusive < min;
    // Subtracted in 64 bits because the distance can exceed an int: from INT_MIN to INT_MAX it is
    // 4294967295, which still fits the unsigned span.
    const uint32_t span = reversed ? static_cast<uint32_t>(static_cast<int64_t>(min) - maxExclusive)
                                   : static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // The high half of the product is the offset, from 0 to span - 1, and the low half shows
    // whether to draw again. With span 6 the threshold is 2^32 mod 6 = 4, so low halves 0 to 3 are
    // rejected. The threshold is below span, so the costly modulo can wait until low < span.
    uint64_t m = static_cast<uint64_t>(NextUInt32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    const auto offset = static_cast<int64_t>(m >> 32);
    // Range(5, 2) has span 3, and offsets 0, 1 and 2 give 5, 4 and 3.
    return static_cast<int>(reversed ? min - offset : min + offset);
}

float SeededRandom::Range(float min, float maxInclusive) {
    // Keeps 24 bits, which a float holds exactly; k can reach 16777215, which makes the upper end
    // attainable.
    const auto k = static_cast<float>(NextUInt32() >> 8);
    const float v = min + (maxInclusive - min) * k / 16777215.0f;
    // Rounding may step a hair past an end; the ends themselves stay reachable.
    return std::clamp(v, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float SeededRandom::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace plat
