#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One held unit. Its level cap is ConstData::LevelCap(rarity) + 5 x Awakening + Limit.
struct UnitData {
    int64_t UnitSN = 0;
    int32_t UnitID = 0;  // unit master id
    int32_t Level = 0;
    int32_t Exp = 0;        // accumulated experience
    int32_t Awakening = 0;  // awakenings done, 0 to 10
    int32_t Limit = 0;      // extra levels added to the level cap
    int64_t WeaponSN = 0;   // the weapon the unit carries in a sortie
    VD_FIELDS(UnitData, UnitSN, UnitID, Level, Exp, Awakening, Limit, WeaponSN)
};
