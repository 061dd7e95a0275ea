#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One drop of a sortie's enemy.
struct DropData {
    int64_t DropSN = 0;  // sent back at quest end when the drop is taken
    int32_t ItemID = 0;
    int32_t ItemCount = 0;
    int32_t MoneyCount = 0;  // coins, in a coin drop
    // Not on the wire: a write leaves them out and a read leaves them 0.
    int32_t StageID = 0;
    int32_t ObjectType = 0;
    VD_FIELDS(DropData, DropSN, ItemID, ItemCount, MoneyCount)
};
