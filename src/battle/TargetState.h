#pragma once

#include <cstdint>

// The direction of an attack whose element matchup is asked for.
enum class TargetState : int32_t {
    UnitToTrainer = 1,
    TrainerToUnit = 2,
    UnitToBoss = 3,
    BossToUnit = 4,
    ArashiToUnit = 11,
};
