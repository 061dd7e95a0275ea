/*
 * Plain record of one room, closed until it is filled.
 */
#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One inn room.
struct HouseData {
    int32_t HouseID = 0;
    int32_t Level = 0;
    bool IsOpen = false;
    VD_FIELDS(HouseData, HouseID, Level, IsOpen)
};
