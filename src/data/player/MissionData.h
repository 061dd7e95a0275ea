#pragma once

#include <cstdint>

#include "data/player/MissionState.h"
#include "platform/base/Fields.h"

// Carried by no call; kept so that the layout stays known.
struct MissionData {
    int32_t MissionID = 0;
    int32_t Count = 0;
    MissionState State{};
    VD_FIELDS(MissionData, MissionID, Count, State)
};
