#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// Carried by no call; kept so that the layout stays known.
struct AbilityData {
    int32_t AbilityID = 0;
    int32_t ActiveType = 0;
    int32_t Category = 0;
    int32_t KeepType = 0;
    int32_t KeepRemainValue = 0;
    int32_t ValueType = 0;
    float Value = 0;
    int32_t Arg1 = 0;
    int32_t Arg2 = 0;
    int32_t Arg3 = 0;
    int32_t Arg4 = 0;
    int32_t Arg5 = 0;
    VD_FIELDS(AbilityData, AbilityID, ActiveType, Category, KeepType, KeepRemainValue, ValueType, Value, Arg1, Arg2,
              Arg3, Arg4, Arg5)
};
