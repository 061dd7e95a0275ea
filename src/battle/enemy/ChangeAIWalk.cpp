/*
 * Decides at one count of a timer whether a rule row fires, by checking the type, then the time
 * limit, then the row's ten time and rate slots in order.
 */
#include "battle/enemy/ChangeAIWalk.h"

#include <array>
#include <utility>

#include "platform/random/Random.h"

ChangeAIWalkResult WalkChangeAI(const ClientEnemyChangeAIData::Data* row, int type, int time) {
    if (!row || row->Type != type) return ChangeAIWalkResult::Quiet;
    // The limit itself still counts: with MaxTime 30, count 30 walks the slots and count 31
    // restarts.
    if (row->MaxTime < time) return ChangeAIWalkResult::Restart;
    const std::array<std::pair<int32_t, float>, 10> slots{{{row->Time1, row->Rate1},
                                                           {row->Time2, row->Rate2},
                                                           {row->Time3, row->Rate3},
                                                           {row->Time4, row->Rate4},
                                                           {row->Time5, row->Rate5},
                                                           {row->Time6, row->Rate6},
                                                           {row->Time7, row->Rate7},
                                                           {row->Time8, row->Rate8},
                                                           {row->Time9, row->Rate9},
                                                           {row->Time10, row->Rate10}}};
    for (const auto& [slotTime, rate] : slots) {
        // The time is compared first, so only slots naming this count use up a random draw. Two
        // slots with the same time draw separately.
        if (slotTime == time && plat::Random::Value() <= rate) return ChangeAIWalkResult::Won;
    }
    return ChangeAIWalkResult::Quiet;
}
