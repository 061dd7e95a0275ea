#pragma once

#include <cstdint>

#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"

// A trainer monster's stats after level scaling.
struct TrainerStats {
    int32_t Attack = 0;
    int32_t Hp = 0;
    float Speed = 0.0f;
};

// Level 1 keeps the base row; from level 2 on attack and HP grow by (1 + rate)^(level - 1) and the attack
// interval shrinks by base × SpeedRate^(level - 1). Single precision throughout, as the server's tables expect.
TrainerStats ScaleTrainerStats(const ClientEnemyBaseStatusData::Data& base,
                               const ClientEnemyLevelStatusData::Data& growth, int level);
