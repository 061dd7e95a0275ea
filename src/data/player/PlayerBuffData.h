/*
 * Pairs a buff's id with its start and end; the id is 0 until filled.
 */
#pragma once

#include <cstdint>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// One active player buff.
struct PlayerBuffData {
    int32_t PlayerBuffID = 0;
    plat::DateTime StartDate;
    plat::DateTime EndDate;
    VD_FIELDS(PlayerBuffData, PlayerBuffID, StartDate, EndDate)
};
