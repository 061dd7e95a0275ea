#pragma once

#include <cstdint>
#include <vector>

#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/MasterRef.h"

class BossController;
class TrainerController;

// One boss's attack pickers, personality lotteries and timed switch-out rule. The set-up fills its rows; the
// pickers come with the boss routines.
class BossEnemyAI {
  public:
    MasterRef<ClientEnemyAttackAIData::Data> attackAI;
    MasterRef<ClientEnemyChangeAIData::Data> changeAI;
    MasterRef<ClientEnemyPersonalityChangeAIData::Data> pChangeAI;
    MasterRef<ClientBossAttackData::Data> rateData;
    std::vector<TrainerController*> targets;
    BossController* bossController = nullptr;
    int32_t attackCount = 0;
    int32_t personalCount = 0;

    // Rows whose id is 0 or less stay empty.
    void Init(BossController& boss, const ClientEnemyData::Data& enemy, MasterRef<ClientBossAttackData::Data> rate);
};
