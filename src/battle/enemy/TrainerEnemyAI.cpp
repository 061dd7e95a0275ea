/*
 * Decides by lottery when a monster's attack turns special and when a switch to a better-matched
 * teammate is queued. Init binds the monster and looks up its rule rows; AttackSkillCheck then
 * counts attacks and chains AttackLottery and AttackRateLottery, the latter writing the attack's
 * category back on the monster. The timed switch first asks the change rule and, in the underscore
 * variant, goes straight on to QueueTimedSwitch, which collects the candidates and hands one to
 * the battle's queue.
 */
#include "battle/enemy/TrainerEnemyAI.h"

#include <algorithm>
#include <array>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitManager.h"
#include "battle/enemy/ChangeAIWalk.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "foundation/ListExtensions.h"
#include "platform/random/Random.h"

void TrainerEnemyAI::Init(TrainerController& trainer, MasterRef<ClientEnemyData::Data> enemy) {
    enemyData = enemy;
    trainerController = &trainer;
    // An id of 0 or less skips the lookup and leaves the row as it was.
    if (enemy && enemy->DamageAI > 0) attackAI = ClientEnemyAttackAIData::Instance()->Find(enemy->DamageAI);
    if (enemy && enemy->ChangeAI > 0) changeAI = ClientEnemyChangeAIData::Instance()->Find(enemy->ChangeAI);
}

std::pair<bool, float> TrainerEnemyAI::AttackSkillCheck() {
    // Without a row every attack is a normal one.
    if (!attackAI) return {false, 1.0f};
    // Past ten attacks the row has no further value: the count stays on Lot10.
    if (attackCount < kLastLot) ++attackCount;
    if (!AttackLottery()) return {false, 1.0f};
    attackCount = 0;
    return {true, AttackRateLottery()};
}

bool TrainerEnemyAI::AttackLottery() {
    if (!attackAI || attackCount < 1) return false;
    const float v =
        trainerController ? BuffManager::GetEnemyValue(*trainerController, AbilityCategory::EnemySkillProbDown) : 0.0f;
    const std::array<float, kLastLot> lots{attackAI->Lot1, attackAI->Lot2, attackAI->Lot3, attackAI->Lot4,
                                           attackAI->Lot5, attackAI->Lot6, attackAI->Lot7, attackAI->Lot8,
                                           attackAI->Lot9, attackAI->Lot10};
    // The count is 1-based and the array 0-based: the first attack reads Lot1, the tenth and later
    // ones Lot10. The early return above keeps the index from going below 0.
    const float p = lots[static_cast<size_t>(std::min(attackCount, kLastLot) - 1)];
    // The debuff v is a percentage off the chance: p = 0.4 with v = 25 gives 0.75 x 0.4 = 0.3.
    return plat::Random::Value() <= (1.0f - v / 100.0f) * p;
}

float TrainerEnemyAI::AttackRateLottery() {
    const float rate2 = attackAI ? attackAI->Rate2 : 0.0f;
    const float rate3 = attackAI ? attackAI->Rate3 : 0.0f;
    // One draw over both weights laid end to end: with Rate2 = 30 and Rate3 = 70, a value up to 30
    // gives 1.25 and a higher one 1.5.
    const float r = plat::Random::Range(0.0f, rate2 + rate3);
    const bool light = r <= rate2;
    if (trainerController) {
        trainerController->AttackCategory =
            light ? EnemyAttackCategory::SkillAttack15 : EnemyAttackCategory::SkillAttack20;
    }
    return light ? 1.25f : 1.5f;
}

bool TrainerEnemyAI::TimeChangeEnemyAI(int time) {
    return CombatantChangeAIWon(changeAI.Get(), time,
                                trainerController ? &trainerController->localChangeAITime : nullptr);
}

bool TrainerEnemyAI::_TimeChangeEnemyAI(int time) {
    return TimeChangeEnemyAI(time) && TimeChangeEnemy();
}

bool TrainerEnemyAI::TimeChangeEnemy() {
    return QueueTimedSwitch(targets);
}

bool QueueTimedSwitch(std::vector<plat::Ref<ITrainerController>>& targets) {
    // Cleared before the early returns, so a failed call leaves no candidates from an earlier one.
    targets.clear();
    auto manager = TrainerManager::Instance();
    auto units = UnitManager::Instance();
    auto battle = BattleManager::Instance();
    if (!manager || !units || !units->ActiveUnit || !battle) return false;
    const int unitElement = units->ActiveUnit->Element();
    for (const auto& trainer : manager->Trainers) {
        if (!trainer || trainer->IsDead || trainer == manager->ActiveTrainer) continue;
        if (DamageCalc::Weakness(trainer->Element(), unitElement)) targets.push_back(trainer);
    }
    if (targets.empty()) return false;
    battle->Enqueue(ListExtensions::GetRandom(targets), ActionState::Change);
    return true;
}
