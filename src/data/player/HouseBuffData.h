#pragma once

#include <cstdint>

#include "platform/base/Fields.h"
#include "platform/device/DateTimeOffset.h"

// The inn host's buff state.
struct HouseBuffData {
    bool IsUsed = false;
    int32_t UseCount = 0;  // free uses left today
    int32_t CashUseCount = 0;
    plat::DateTimeOffset StartDate;
    plat::DateTimeOffset EndDate;
    int32_t BuffID = 0;       // player-buff master id
    int32_t RemainCount = 0;  // uses left of the active buff
    bool IsCash = false;
    VD_FIELDS(HouseBuffData, IsUsed, UseCount, CashUseCount, StartDate, EndDate, BuffID, RemainCount, IsCash)
};
