#pragma once

#include "inn/passives/IBattleSituation.h"

// What the passive evaluator reads of the running battle, asked of the party manager, the director, the
// element rules and the enemy side at the moment of each call. Missing pieces read as neutral.
class BattleSituation : public IBattleSituation {
  public:
    bool IsUnitDead(int32_t slot) const override;
    float ActiveUnitHpRate() const override;
    float UnitCurrentHpPer() const override;
    float UnitCurrentAliveHpPer() const override;
    int32_t HighestUnitLevel() const override;
    int32_t UnitBattleLevelDiff() const override;
    int32_t QuestLevel() const override;
    int32_t BattleType() const override;
    float BossCountDownTimer() const override;
    float GameSpeed() const override;
    WeaknessState CheckWeaknessState(TargetState state) const override;
    EnemyAttackCategory ActiveBossAttackCategory() const override;
    EnemyAttackCategory ActiveTrainerAttackCategory() const override;
};
