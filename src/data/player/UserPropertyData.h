#pragma once

#include <cstdint>

#include "platform/device/DateTime.h"

// Sortie and clear counters of the player. Not on the wire, and nothing fills it.
struct UserPropertyData {
    int32_t SallyState = 0;
    int64_t SallyStageSN = 0;
    int32_t SallyStageID = 0;
    plat::DateTime SallyDate;
    plat::DateTime DailyDate;
    plat::DateTime WeeklyDate;
    int32_t StageClearCount = 0;
    int32_t MissionClearCount = 0;
};
