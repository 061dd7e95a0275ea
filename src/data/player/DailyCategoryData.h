#pragma once

#include <cstdint>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The player's state of one daily or event category.
struct DailyCategoryData {
    int32_t CategoryID = 0;
    bool IsOpen = false;
    bool IsClear = false;
    int32_t RemainCount = 0;  // plays left
    plat::DateTime LastUpdate;
    VD_FIELDS(DailyCategoryData, CategoryID, IsOpen, IsClear, RemainCount, LastUpdate)
};
