#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Carried by no call; kept so that the layout stays known.
struct BattleUnitData {
    int32_t UnitID = 0;
    int64_t Exp = 0;
    VD_FIELDS(BattleUnitData, UnitID, Exp)
};
