/*
 * Turns two levels into a bounded gap and fetches the bonus row for it.
 */
#include "data/master/ClientDropLevelRateData.h"

const ClientDropLevelRateData::Data& ClientDropLevelRateData::Find(int stageLevel, int unitLevel) const {
    // Stage 30 against level 12 gives 18, clamped to 10; the 64-bit subtraction cannot overflow.
    const int64_t gap = std::clamp<int64_t>(int64_t{stageLevel} - unitLevel, -10, 10);
    return FirstOrThrow([&](const Data& row) { return row.Level == gap; }, "level gap " + std::to_string(gap));
}
