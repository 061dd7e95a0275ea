#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Progress of one daily mission.
struct DailyMissionData {
    int32_t MissionID = 0;
    int32_t Count = 0;
    int32_t State = 0;  // a MissionState value
    VD_FIELDS(DailyMissionData, MissionID, Count, State)
};
