#include "battle/enemy/BossController.h"
#include "battle/enemy/routines/RoutineKinds.h"

// The plain cycle: attack 1 only, no phases. Its special strikes with pair 1 on every use, although a later
// pick is timed and previewed with pair 2. Draw order of a cycle: the miss, then the lottery.
const RoutineKind& KingVelmoraKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.windUps = 2;
        k.picker = &PendingBossCalls::AttackRand_KingVelmora;
        k.windUp = [](int) { return RoutineKind::WindUp{1, "WaitAttack", "WaitAttack2", 1}; };
        k.special = [](BossController& boss) {
            RoutineKind::Special s;
            s.state = "Deathblow";
            if (const auto* row = boss.BossSpecialSkillData.Get()) {
                s.rate = row->DamageRate1;
                s.ability = row->AbilityID1;
            }
            return s;
        };
        k.hitVoice = [](int attackType) { return attackType == 1 || attackType == 2 ? attackType : 0; };
        return k;
    }();
    return kind;
}
