#pragma once

#include <cstdint>

#include "platform/base/Fields.h"

// One learned node of the passive tree.
struct SkillTreeData {
    int32_t Category = 0;  // 1 to 4
    int32_t ID = 0;        // node id within the category
    int32_t Level = 0;     // up to 4
    VD_FIELDS(SkillTreeData, Category, ID, Level)
};
