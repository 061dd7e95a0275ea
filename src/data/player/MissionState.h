#pragma once

#include <cstdint>

// Progress of a mission. On the wire its int; any int reads back unchanged.
enum class MissionState : int32_t {
    InProgress = 1,
    Completed = 2,  // the reward can be received
    Received = 3,
};
