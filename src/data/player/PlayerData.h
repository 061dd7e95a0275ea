#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Fields.h"

// The player.
struct PlayerData {
    std::string Name;
    int32_t Coin = 0;
    int32_t Level = 0;  // player rank
    int32_t Exp = 0;
    int32_t ProfileUnit = 0;  // UnitID of the profile's favourite unit
    bool IsTutorialGacha = false;
    VD_FIELDS(PlayerData, Name, Coin, Level, Exp, ProfileUnit, IsTutorialGacha)
};
