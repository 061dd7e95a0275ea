/*
 * Scales a monster's base stats to its level, rounding attack and HP down: attack 100 at rate 0.5
 * and level 3 gives 225.
 */
#include "battle/enemy/TrainerLevel.h"

#include <cmath>

TrainerStats ScaleTrainerStats(const ClientEnemyBaseStatusData::Data& base,
                               const ClientEnemyLevelStatusData::Data& growth, int level) {
    TrainerStats stats{base.Attack, base.Hp, base.Speed};
    // At level 1 the power would be 1 and the speed formula would yield 0.
    if (level < 2) return stats;
    const float steps = static_cast<float>(level - 1);
    stats.Attack =
        static_cast<int32_t>(std::floor(std::pow(1.0f + growth.AttackRate, steps) * static_cast<float>(base.Attack)));
    stats.Hp = static_cast<int32_t>(std::floor(std::pow(1.0f + growth.HpRate, steps) * static_cast<float>(base.Hp)));
    stats.Speed = base.Speed - base.Speed * std::pow(growth.SpeedRate, steps);
    return stats;
}
