#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Progress of one area of the world map.
struct MainWorldData {
    int32_t WorldID = 0;
    int32_t AreaID = 0;
    bool IsOpen = false;
    bool IsClear = false;
    VD_FIELDS(MainWorldData, WorldID, AreaID, IsOpen, IsClear)
};
