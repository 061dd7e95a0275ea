#pragma once

#include <cstdint>
#include <memory>

#include "platform/random/RandomSource.h"

namespace plat {

// The process-wide random source every draw of the game goes through. Main thread only.
class Random {
  public:
    static int Range(int min, int maxExclusive);  // Range(0, 100) gives 0..99
    static float Range(float min, float maxInclusive);
    static float Value();  // 0..1, both ends possible

    // Reseeds the current source (a seeded one by default, seed 1).
    static void InitState(uint32_t seed);
    // Swaps the source; null restores a seeded source with seed 1.
    static void SetSource(std::shared_ptr<RandomSource> source);
    static const std::shared_ptr<RandomSource>& Source();
};

}  // namespace plat
