#pragma once

#include <cstdint>

namespace plat::testing {

// Frames until a media clock advancing `perFrame` microseconds each frame reaches `micros`
// (within the microsecond that media players allow for 1/30 s steps and float speeds), counting
// from the frame after the start; -1 when it never moves.
inline int FramesToReach(double micros, double perFrame) {
    if (perFrame <= 0) return -1;
    int n = 1;
    while (n * perFrame < micros - 1) ++n;
    return n;
}

}  // namespace plat::testing
