/*
 * Answers the passive evaluator's questions by forwarding each one to the battle's managers. The
 * class keeps no copy, so two calls in the same step can give different answers if the battle
 * moved on in between. The accessors that go through a manager check it for null first and fall
 * back to a fixed value: 1.0 for health rates, 0 for levels, the battle type and the countdown,
 * None for attack categories. Callers therefore can't tell a missing manager from a real value of
 * the same size.
 */
#include "battle/BattleSituation.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/DamageCalc.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "platform/time/Time.h"

namespace {

UnitManager* Units() {
    return UnitManager::Instance().Get();
}

}  // namespace

bool BattleSituation::IsUnitDead(int32_t slot) const {
    auto* units = Units();
    // The range is checked while the slot is still signed, because a negative slot cast to size_t
    // would turn into a huge index. Outside slots, like empty ones, count as not dead.
    if (!units || slot < 0 || slot >= static_cast<int32_t>(units->Units.size())) return false;
    const auto& unit = units->Units[static_cast<size_t>(slot)];
    return unit && unit->IsDead;
}

float BattleSituation::ActiveUnitHpRate() const {
    auto* units = Units();
    return units && units->ActiveUnit ? units->ActiveUnit->CurrentHpRate() : 1.0f;
}

float BattleSituation::UnitCurrentHpPer() const {
    auto* units = Units();
    return units ? units->UnitCurrentHpPer() : 1.0f;
}

float BattleSituation::UnitCurrentAliveHpPer() const {
    auto* units = Units();
    return units ? units->UnitCurrentAliveHpPer() : 1.0f;
}

int32_t BattleSituation::HighestUnitLevel() const {
    // Empty slots are skipped but dead units still count, and a party without units gives 0.
    int32_t highest = 0;
    if (auto* units = Units())
        for (const auto& unit : units->Units)
            if (unit) highest = std::max(highest, unit->Level);
    return highest;
}

int32_t BattleSituation::UnitBattleLevelDiff() const {
    auto* units = Units();
    return units ? units->UnitBattleLevelDiff() : 0;
}

int32_t BattleSituation::QuestLevel() const {
    const auto& battle = BattleManager::Instance();
    return battle && battle->questData ? battle->questData->Level : 0;
}

int32_t BattleSituation::BattleType() const {
    const auto& battle = BattleManager::Instance();
    return battle && battle->questData ? battle->questData->BattleType : 0;
}

float BattleSituation::BossCountDownTimer() const {
    const auto& battle = BattleManager::Instance();
    return battle ? battle->BossCountDownTimer : 0.0f;
}

float BattleSituation::GameSpeed() const {
    return plat::Time::TimeScale();
}

// The two enums carry the same codes.
IBattleSituation::WeaknessState BattleSituation::CheckWeaknessState(TargetState state) const {
    return static_cast<WeaknessState>(DamageCalc::CheckWeaknessState(static_cast<::TargetState>(state)));
}

IBattleSituation::EnemyAttackCategory BattleSituation::ActiveBossAttackCategory() const {
    auto* bosses = Seam<IBossManager>::Peek();
    // None covers both a missing manager and a manager with no active boss.
    if (!bosses || !bosses->ActiveBoss) return EnemyAttackCategory::None;
    return static_cast<EnemyAttackCategory>(bosses->ActiveBoss->AttackCategory);
}

IBattleSituation::EnemyAttackCategory BattleSituation::ActiveTrainerAttackCategory() const {
    auto* trainers = Seam<ITrainerManager>::Peek();
    if (!trainers || !trainers->ActiveTrainer) return EnemyAttackCategory::None;
    return static_cast<EnemyAttackCategory>(trainers->ActiveTrainer->AttackCategory);
}
