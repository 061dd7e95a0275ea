#pragma once

#include <cstdint>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// One resident training slot.
struct TrainingData {
    int32_t SlotNo = 0;
    int64_t UnitSN = 0;  // 0 when the slot is empty
    plat::DateTime SetDate;
    bool IsOpen = false;
    int32_t AddExp = 0;  // above 0 when a result is due
    VD_FIELDS(TrainingData, SlotNo, UnitSN, SetDate, IsOpen, AddExp)
};
