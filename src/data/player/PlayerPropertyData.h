#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Fields.h"

// One named progress flag.
struct PlayerPropertyData {
    std::string Name;
    int32_t Value = 0;  // 1 started, 200 done
    VD_FIELDS(PlayerPropertyData, Name, Value)
};
