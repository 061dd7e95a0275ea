#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Per-position values of the party from the snapshot; nothing reads them.
struct LifeData {
    float Unit1 = 0;
    float Unit2 = 0;
    float Unit3 = 0;
    VD_FIELDS(LifeData, Unit1, Unit2, Unit3)
};
