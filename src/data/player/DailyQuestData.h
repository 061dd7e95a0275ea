/*
 * Plain record of one quest's progress; until filled it is closed and not cleared, with its flags
 * unset and its drops 0.
 */
#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Progress of one daily or event quest.
struct DailyQuestData {
    int32_t QuestID = 0;
    bool IsOpen = false;
    bool IsClear = false;
    bool IsWeapon1 = false;
    bool IsWeapon2 = false;
    bool IsWeapon3 = false;
    bool IsWeapon4 = false;
    bool IsWeapon5 = false;
    bool IsWeapon6 = false;
    bool IsWeapon7 = false;
    bool IsWeapon8 = false;
    bool IsWeapon9 = false;
    bool IsWeapon10 = false;
    bool IsWeapon11 = false;
    bool IsWeapon12 = false;
    bool IsWeapon13 = false;
    bool IsWeapon14 = false;
    bool IsWeapon15 = false;
    int32_t Drop1 = 0;
    int32_t Drop2 = 0;
    int32_t Drop3 = 0;
    int32_t Drop4 = 0;
    int32_t Drop5 = 0;
    int32_t Drop6 = 0;
    int32_t Drop7 = 0;
    int32_t Drop8 = 0;
    int32_t Drop9 = 0;
    int32_t Drop10 = 0;
    // Only members named here belong to the record's field list, as DropData shows by leaving two
    // of its own out, so a new member must be added here too.
    VD_FIELDS(DailyQuestData, QuestID, IsOpen, IsClear, IsWeapon1, IsWeapon2, IsWeapon3, IsWeapon4, IsWeapon5,
              IsWeapon6, IsWeapon7, IsWeapon8, IsWeapon9, IsWeapon10, IsWeapon11, IsWeapon12, IsWeapon13, IsWeapon14,
              IsWeapon15, Drop1, Drop2, Drop3, Drop4, Drop5, Drop6, Drop7, Drop8, Drop9, Drop10)
};
