#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Progress of one achievement or event mission.
struct AchievementData {
    int32_t AchievementID = 0;
    int32_t Count = 0;
    bool IsClear = false;
    bool IsReceipt = false;  // the reward was received
    VD_FIELDS(AchievementData, AchievementID, Count, IsClear, IsReceipt)
};
