#pragma once

#include <cstdint>

namespace plat {

// Where the game's draws come from. Range(int) excludes its upper end; the float forms may return either end.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int Range(int min, int maxExclusive) = 0;
    virtual float Range(float min, float maxInclusive) = 0;
    virtual float Value() = 0;
    // Sources without state ignore a new seed.
    virtual void InitState(uint32_t seed) { (void)seed; }
};

}  // namespace plat
