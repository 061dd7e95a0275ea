#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One held item stack (in a drop list: what was gained).
struct ItemData {
    int64_t ItemSN = 0;
    int32_t ItemID = 0;  // item master id
    int32_t Count = 0;
    int32_t ObjectType = 0;  // an ObjectType value, kept as sent
    VD_FIELDS(ItemData, ItemSN, ItemID, Count, ObjectType)
};
