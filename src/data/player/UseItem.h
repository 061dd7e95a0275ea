#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One item stack spent by an operation. A value record: never absent on the wire.
struct UseItem {
    int64_t ItemSN = 0;
    int32_t Count = 0;  // items taken from the stack
    VD_FIELDS(UseItem, ItemSN, Count)
};
