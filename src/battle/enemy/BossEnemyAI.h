#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/MasterRef.h"
#include "platform/core/Ref.h"

class BossController;
class ITrainerController;

// One boss's attack pickers, personality lotteries and timed switch-out rule.
class BossEnemyAI {
  public:
    // (attack number, damage rate, charge seconds) of the boss's attack-pattern row.
    using Pick = std::tuple<int32_t, float, float>;

    MasterRef<ClientEnemyAttackAIData::Data> attackAI;
    MasterRef<ClientEnemyChangeAIData::Data> changeAI;
    MasterRef<ClientEnemyPersonalityChangeAIData::Data> pChangeAI;
    MasterRef<ClientBossAttackData::Data> rateData;
    std::vector<plat::Ref<ITrainerController>> targets;
    BossController* bossController = nullptr;
    int32_t attackCount = 0;
    int32_t personalCount = 0;

    // Rows whose id is 0 or less stay empty.
    void Init(BossController& boss, const ClientEnemyData::Data& enemy, MasterRef<ClientBossAttackData::Data> rate);

    // The pickers of the boss kinds; each reads the attack-mode flags of the active boss.
    Pick AttackRand_KingVelmora();
    Pick AttackRand_BakuhaYokoku_S();
    Pick AttackRand_BakuhaYokoku_M();
    Pick AttackRand_BakuhaYokoku_L();
    Pick AttackRand();
    Pick AttackRand_Mount();
    Pick AttackRand_Netabare();
    Pick AttackRand_NetBenkei();
    Pick AttackRand_ArashiKing();

    // Counts one attack and draws whether the personality changes now.
    bool IsPersonalityElementCheck();
    bool PersonalChangeLottery();
    // The attack-side personality type (1 to 7, 0 when none); starts the change count over.
    int Personality();
    // The defence-side personality type; leaves the change count alone.
    int PersonalityElementDefCheck();
    int PersonalAtkLot();
    int PersonalDefLot();

    // True when the timed rule fires at this tick count; past MaxTime the boss's count starts over.
    bool TimeChangeEnemyAI(int time);
    // Queues a switch to a standing trainer monster that beats the active unit; never in a boss battle.
    bool TimeChangeEnemy();

    std::pair<bool, float> AttackSkillCheck();
    std::tuple<bool, int32_t, float> AttackSkillCheck_Menhera();
    bool AttackLottery();
    float AttackRateLottery();
    std::pair<int32_t, float> AttackRateLottery_Menhera();
    bool _TimeChangeEnemyAI(int time);

  private:
    Pick PickOf(int n) const;
    int PersonalLot(std::pair<int32_t, int32_t>& current, bool attackSide);
};
