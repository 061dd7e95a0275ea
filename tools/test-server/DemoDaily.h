#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "net/QuestRecords.h"
#include "platform/device/DateTime.h"

// The event quests of the demo run as one account played them: the plays used per category on the day they
// were used (a new day in Japan gives every category its plays again), the quests cleared and the quest of
// the running sortie.
namespace DemoDaily {

struct State {
    std::int32_t Day = 0;  // days since 0001-01-01, Japan time, of the plays below
    std::vector<std::pair<std::int32_t, std::int32_t>> PlaysUsed;  // category id, plays used that day
    std::vector<std::int32_t> Cleared;                             // quest ids
    std::int32_t Running = 0;                                      // the quest started last; 0: none
};

// The categories with their plays left today and the quests with their clears; a quest opens once the
// quest or main stage before it is cleared.
DailyQuestGetRes Get(const State& state, const std::vector<std::int32_t>& clearedStages, plat::DateTime now);

// Uses one play of the category today.
void UsePlay(State& state, std::int32_t categoryID, plat::DateTime now);

}  // namespace DemoDaily
