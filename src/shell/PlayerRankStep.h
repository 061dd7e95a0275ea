#pragma once

#include "platform/async/Task.h"

// The player-rank step after a server answer that may carry a rank-up (awakening, draws, presents).
class PlayerRankStep {
  public:
    PlayerRankStep() = delete;

    // With isLevelUp: the rank-up popup under "VelmoraPage", awaited until it is open, then the new rank
    // into the player and the header. Then the experience, and the header's experience line and slider.
    // A rank without a player-rank row is logged and gets no popup; rank and experience are written all
    // the same. skipZeroExp leaves the experience alone when the answer carries 0 (callers whose answers
    // send 0 for "not changed").
    static plat::Task<> Apply(bool isLevelUp, int level, int exp, bool skipZeroExp = false);
    // The header's "次のレベルまで {0}" and experience slider from the player's rank and experience.
    static void HeaderExp();
};
