#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// The passive rank.
struct SkillTreePropertyData {
    int32_t Rank = 0;
    int32_t Point = 0;  // unspent points
    VD_FIELDS(SkillTreePropertyData, Rank, Point)
};
