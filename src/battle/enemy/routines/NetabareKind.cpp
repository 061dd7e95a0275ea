/*
 * Supplies the routine for a boss with three HP stages and six attacks. The lookup functions turn
 * an attack number into its wind-up and voice, and the hooks in NetabareKind tie these to state on
 * the boss. Mode flags are raised at the end of a cycle, before the next pick; netabareAttack is
 * added to the damage preview and cleared by a hit that lands. The special works in two steps: its
 * first use puts an ability on the unit, and a later use looks for it.
 */
#include <exception>
#include <memory>
#include <string>

#include "battle/UnitController.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "foundation/AtlasManager.h"
#include "platform/log/Log.h"

namespace {

using BossSideCalls::Voice;

// Below 2^24 (16777216), so the cast to float where it is used keeps the exact value.
constexpr int kLethal = 9999999;

// The wind-ups by attack number; attacks 4 to 6 have one state and a voice.
RoutineKind::WindUp WindUpOf(int n) {
    switch (n) {
        case 1:
            return {1, "WaitAttack", "WaitAttack_2", 1};
        case 2:
            return {2, "WaitAttack2", "WaitAttack2_2", 2};
        case 3:
            return {3, "WaitAttack3", "WaitAttack3_2", 3};
        case 4:
            // An empty repeat name makes the frame replay the first state when the same attack
            // comes twice in a row.
            return {1, "WaitAttack4", "", 4, true, Voice::Etc1};
        case 5:
            return {2, "WaitAttack5", "", 5, true, Voice::Etc2};
        default:
            return {3, "WaitAttack6", "", 6, true, Voice::Etc3};
    }
}

// The voice of a hit: the phase's plain attack first, then its stronger one.
int HitVoiceOf(int attackType) {
    // The pairs 1/4, 2/5 and 3/6 map to voices 1/2, 3/4 and 5/6, so attack 2 gives 3 and not 2; 0
    // plays no voice.
    switch (attackType) {
        case 1:
            return 1;
        case 4:
            return 2;
        case 2:
            return 3;
        case 5:
            return 4;
        case 3:
            return 5;
        case 6:
            return 6;
        default:
            return 0;
    }
}

bool Marked(const UnitController& unit, int abilityID) {
    for (int i = 0; i < unit.Buffs.Count(); ++i)
        if (unit.Buffs[i] && unit.Buffs[i]->AbilityID == abilityID) return true;
    return false;
}

}  // namespace

plat::Task<> NetabareAbilityIconSet() {
    auto manager = BossManager::Instance();
    if (!manager) co_return;
    co_await SetBossAbilityIcon(manager->Ability1, "Ability_Stress");
    if (!manager) co_return;
    co_await SetBossAbilityIcon(manager->Ability2, "Ability_Charge");
}

// Phases by HP at cycle ends; hits during the even wind-ups charge its next normal hit. Draw order of a
// cycle: the strike chance, the miss, the picker, the lottery.
const RoutineKind& NetabareKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.gateSkipsDead = false;
        k.countsWhenDead = true;
        k.windUps = 6;
        k.buffText = false;
        k.attackRateDraw = true;
        k.onRun = [](BossController& boss) { boss.IsAttackMode = true; };
        k.onFirstTick = [](BossController&) { NetabareAbilityIconSet().Forget(); };
        k.picker = &BossSideCalls::AttackRand_Netabare;
        k.windUp = &WindUpOf;
        k.special = [](BossController& boss) {
            const bool first = boss.SpecialSkillUseCount == 0;
            RoutineKind::Special s;
            s.hasStrikeVoice = true;
            s.strikeVoice = first ? Voice::CriticalSuper : Voice::CriticalNormal;
            s.state = first ? "Deathblow" : "Deathblow_1";
            s.afterVoice = true;
            const auto* row = boss.BossSpecialSkillData.Get();
            if (!row) return s;
            s.rate = first ? row->DamageRate1 : row->DamageRate2;
            const int mark = row->AbilityID1;
            const int other = row->AbilityID2;
            if (first) {
                s.ability = mark;
            } else {
                // Runs after the normal damage of the cut-in, in place of adding s.ability. The
                // ids are captured by value because the call comes later; the guard keeps an id of
                // 0, which means no mark, from matching a buff.
                s.then = [mark, other](BossController&, UnitController& unit) {
                    if (mark > 0 && Marked(unit, mark))
                        unit.Damage(static_cast<float>(kLethal), 0, false);
                    else
                        AddUnitAbility(unit, other);
                };
            }
            return s;
        };
        k.hitVoice = &HitVoiceOf;
        // A miss returns before this hook, so the charge stays for a later hit.
        k.afterHit = [](BossController& boss, UnitController&) { boss.netabareAttack = 0; };
        k.cycleEnd = [](BossController& boss) {
            // Flags are raised here and not lowered, so healing does not undo a stage. A fall from
            // 0.8 to 0.2 within one cycle sets IsAttackMode_1 and IsAttackMode_2 together, with
            // IsAttackMode already set by the per-run hook.
            const float h = boss.CurrentHpRate();
            if (h >= 0.7f) {
                boss.IsAttackMode = true;
            } else if (h >= 0.3f) {
                boss.IsAttackMode = true;
                boss.IsAttackMode_1 = true;
            } else {
                boss.IsAttackMode_1 = true;
                boss.IsAttackMode_2 = true;
            }
        };
        k.previewExtra = [](BossController& boss) { return boss.netabareAttack; };
        return k;
    }();
    return kind;
}
