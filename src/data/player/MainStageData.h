/*
 * Plain record of one stage's progress, which starts as not cleared with its flags unset.
 */
#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Progress of one stage of the older stage road.
struct MainStageData {
    int32_t StageID = 0;
    bool IsClear = false;
    int32_t ClearRank = 0;
    bool Mission1 = false;
    bool Mission2 = false;
    bool Mission3 = false;
    bool Mission4 = false;
    bool Mission5 = false;
    bool Drop1 = false;
    bool Drop2 = false;
    bool IsWeapon1 = false;
    bool IsWeapon2 = false;
    bool IsWeapon3 = false;
    // A member added above but not named here stays out of the record's field list.
    VD_FIELDS(MainStageData, StageID, IsClear, ClearRank, Mission1, Mission2, Mission3, Mission4, Mission5, Drop1,
              Drop2, IsWeapon1, IsWeapon2, IsWeapon3)
};
