#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// The statistics of one battle, sent with every quest-end request. The battle counts the unit changes and
// the damage range into it and sets the elapsed time at a clear; the other fields stay at zero.
struct BattleMissionData {
    float ElspsedTime = 0.0f;
    float RemainTime = 0.0f;
    float RemainUnit1 = 0.0f;
    float RemainUnit2 = 0.0f;
    float RemainUnit3 = 0.0f;
    std::int32_t SkillCount = 0;
    std::int32_t UnitChangeCount = 0;
    std::int32_t DeadCount = 0;
    std::int32_t DamageMin = 0;  // 0: no hit yet
    std::int32_t DamageMax = 0;  // 0: no hit yet
    bool IsUnit1Alive = false;
    bool IsUnit2Alive = false;
    bool IsUnit3Alive = false;
    VD_FIELDS(BattleMissionData, ElspsedTime, RemainTime, RemainUnit1, RemainUnit2, RemainUnit3, SkillCount,
              UnitChangeCount, DeadCount, DamageMin, DamageMax, IsUnit1Alive, IsUnit2Alive, IsUnit3Alive)
};
