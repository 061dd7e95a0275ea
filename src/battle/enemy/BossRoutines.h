#pragma once

#include "platform/async/Task.h"

class BossController;

// The attack routines of the boss kinds, one pass each, run on one boss. The routines folder implements them
// and registers them (Seam<IBossRoutines>) when the battle scene starts; without them a boss ticks but never
// attacks. Each pass, for a boss that has not fallen, counts its timed buffs down by 0.1 s and drops them at 0.
class IBossRoutines {
  public:
    virtual ~IBossRoutines() = default;

    virtual plat::Task<> BossNetBenkeiRoutine(BossController& boss) = 0;
    virtual plat::Task<> BossMenheraRoutine(BossController& boss) = 0;
    virtual plat::Task<> BossMountRoutine(BossController& boss) = 0;
    virtual plat::Task<> BossNetabareRoutine(BossController& boss) = 0;
    virtual plat::Task<> BossBakuhaYokoku_S(BossController& boss) = 0;
    virtual plat::Task<> BossBakuhaYokoku_M(BossController& boss) = 0;
    virtual plat::Task<> BossBakuhaYokoku_L(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKingRoutine(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKing_Buff1_Routine(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKing_Buff2_Routine(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKing_Buff3_Routine(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKing_Buff4_Routine(BossController& boss) = 0;
    virtual plat::Task<> BossArashiKing_Buff5_Routine(BossController& boss) = 0;
    virtual plat::Task<> KingVelmora(BossController& boss) = 0;
    // The NetBenkei counter animation, started by a reflected hit; nothing waits on it.
    virtual plat::Task<> CO_NetBenkeiCounter2(BossController& boss) = 0;
};

// The boss talks the boss side awaits during hand-overs. Implemented by the dialogue; without it the step is
// skipped.
class IBossTalks {
  public:
    virtual ~IBossTalks() = default;
    virtual plat::Task<> BossBakuhaYokoku_S1() = 0;
    virtual plat::Task<> BossBakuhaYokoku_M1() = 0;
};
