#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One held weapon.
struct WeaponData {
    int64_t WeaponSN = 0;
    int32_t WeaponID = 0;  // weapon master id
    int32_t Level = 0;
    int32_t Reinforce = 0;  // reinforcement steps
    VD_FIELDS(WeaponData, WeaponSN, WeaponID, Level, Reinforce)
};
