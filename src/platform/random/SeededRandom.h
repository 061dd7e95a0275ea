#pragma once

#include <array>
#include <cstdint>

#include "platform/random/RandomSource.h"

namespace plat {

// xoshiro128** with fixed mappings, so one seed gives the same draws on every machine:
// Lemire's unbiased method for integers, a + (b - a) * (x >> 8) / 16777215 for floats.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(uint32_t seed = 1);

    int Range(int min, int maxExclusive) override;
    float Range(float min, float maxInclusive) override;
    float Value() override;
    void InitState(uint32_t seed) override;

    uint32_t NextUInt32();

  private:
    std::array<uint32_t, 4> state_{};
};

}  // namespace plat
