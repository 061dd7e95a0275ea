#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Fields.h"

// One party: three unit slots and three weapon slots.
struct PartyData {
    int64_t PartySN = 0;
    int32_t SlotNo = 0;               // counted from 1
    std::optional<std::string> Name;  // the client sends parties back, so a null name must stay nil
    int64_t Unit1 = 0;                // UnitSN of slot 1
    int64_t Unit2 = 0;
    int64_t Unit3 = 0;
    int64_t Weapon1 = 0;  // WeaponSN of slot 1; 0 for none
    int64_t Weapon2 = 0;
    int64_t Weapon3 = 0;
    VD_FIELDS(PartyData, PartySN, SlotNo, Name, Unit1, Unit2, Unit3, Weapon1, Weapon2, Weapon3)
};
