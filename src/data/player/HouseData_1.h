#pragma once

#include <cstdint>

#include "platform/base/Fields.h"
#include "platform/device/DateTimeOffset.h"

// The player's inn.
struct HouseData_1 {
    int32_t Level = 0;
    bool IsOpen = false;  // the rent slots are open
    plat::DateTimeOffset OpenDate;
    VD_FIELDS(HouseData_1, Level, IsOpen, OpenDate)
};
