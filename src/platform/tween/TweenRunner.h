#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/tween/TweenCore.h"

namespace plat::detail {

// The tweens alive now, ticked in creation order in the tween phase. A tween made during the phase
// waits for the next frame's.
class TweenRunner {
  public:
    static void Add(std::shared_ptr<TweenCore> tween);
    static void RunPhase();
    // Kills every top-level tween (sequences take their items along); the number killed.
    static int KillAll(bool complete);
    // Drops the storage of finished tweens.
    static void ClearCache();
    // A seed for a tween's own generator: each tween gets the next, from the same start every run.
    static uint32_t NextSeed();
    // Engine stop: kills everything without completing it.
    static void Reset();
};

}  // namespace plat::detail
