#pragma once

#include "battle/enemy/BossRoutines.h"

// The routines of the boss kinds, registered with the boss side when a battle scene loads.
class BossRoutineSet : public IBossRoutines {
  public:
    plat::Task<> BossNetBenkeiRoutine(BossController& boss) override;
    plat::Task<> BossMenheraRoutine(BossController& boss) override;
    plat::Task<> BossMountRoutine(BossController& boss) override;
    plat::Task<> BossNetabareRoutine(BossController& boss) override;
    plat::Task<> BossBakuhaYokoku_S(BossController& boss) override;
    plat::Task<> BossBakuhaYokoku_M(BossController& boss) override;
    plat::Task<> BossBakuhaYokoku_L(BossController& boss) override;
    plat::Task<> BossArashiKingRoutine(BossController& boss) override;
    plat::Task<> BossArashiKing_Buff1_Routine(BossController& boss) override;
    plat::Task<> BossArashiKing_Buff2_Routine(BossController& boss) override;
    plat::Task<> BossArashiKing_Buff3_Routine(BossController& boss) override;
    plat::Task<> BossArashiKing_Buff4_Routine(BossController& boss) override;
    plat::Task<> BossArashiKing_Buff5_Routine(BossController& boss) override;
    plat::Task<> KingVelmora(BossController& boss) override;
    plat::Task<> CO_NetBenkeiCounter2(BossController& boss) override;
};

namespace BossRoutinesContent {
// Registers the routines for every battle scene that loads.
void Register();
}  // namespace BossRoutinesContent
