#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One free-draw counter.
struct GachaFreeData {
    int32_t IDX = 0;  // key of a free-draw setting row
    int32_t RemainCount = 0;
    VD_FIELDS(GachaFreeData, IDX, RemainCount)
};
