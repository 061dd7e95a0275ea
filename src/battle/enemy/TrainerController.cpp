#include "battle/enemy/TrainerController.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/enemy/TrainerLevel.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "platform/log/Log.h"

bool TrainerController::ApplyStats(MasterRef<ClientEnemyData::Data> enemy) {
    TrainerData = enemy;
    if (!enemy) return false;
    Level = enemy->Level;
    BaseTrainerData = ClientEnemyBaseStatusData::Instance()->Find(enemy->BaseStatusID);
    LevelTrainerData = ClientEnemyLevelStatusData::Instance()->Find(enemy->LevelStatusID);
    if (!BaseTrainerData || !LevelTrainerData) return false;
    const TrainerStats stats = ScaleTrainerStats(*BaseTrainerData, *LevelTrainerData, Level);
    Attack = stats.Attack;
    Hp = stats.Hp;
    HpMax = stats.Hp;
    Speed = stats.Speed;
    BaseSpeed = BaseTrainerData->Speed;
    return true;
}

plat::Task<> TrainerController::Appear() {
    IsAppear = true;
    co_return;
}

void TrainerController::Recover(int value) {
    Hp = std::min(HpMax, Hp + value);
}

plat::Task<> TrainerController::PlayEffect(const ClientAbilityData::Data&, std::optional<plat::Vector3>) {
    co_return;
}

plat::Task<> TrainerController::Damage() {
    co_return;
}

plat::Task<> TrainerController::Miss() {
    co_return;
}

void TrainerController::Change() {
    if (IsChangeWait) return;
    if (auto battle = BattleManager::Instance()) battle->Enqueue(plat::Ref<plat::Component>(this), ActionState::Change);
}
