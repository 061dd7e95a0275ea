/*
 * Supplies the routine for a boss whose stage is read from five mode flags. NetBenkeiKind holds
 * the hooks for the attack cycle, while its entry hook starts one detached loop that polls the
 * stage with waits of 100 ms and at times plays a stance on its own. Both sides share state
 * through the boss: Phase turns the flags into a number for the loop and the icons, and
 * CheckSpecial limits the special by the death count. The detached coroutines take a Ref by value,
 * since they outlive the call that starts them.
 */
#include <exception>
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using BossSideCalls::Voice;

constexpr int kStance = 161;
constexpr float kStep = 0.1f;
constexpr float kDrawAfter = 2.2f;
constexpr int kCounterMs = 933;

// 1 to 5 by the active boss's flags; 0 for any other combination.
int Phase() {
    // Reads the boss active at the moment of the call, not one passed in, so the number can differ
    // after a wait. Flags 0 and 1 set with 2 clear give 2; flag 0 alone gives 0, which callers
    // treat as no stage.
    auto manager = BossManager::Instance();
    const BossController* b = manager ? manager->Active() : nullptr;
    if (!b) return 0;
    const bool f[] = {b->IsAttackMode, b->IsAttackMode_1, b->IsAttackMode_2, b->IsAttackMode_3, b->IsAttackMode_4};
    if (!f[0] && !f[1]) return 1;
    if (f[0] && f[1] && !f[2]) return 2;
    if (f[0] && f[1] && f[2] && !f[3]) return 3;
    if (f[0] && f[1] && f[2] && f[3] && !f[4]) return 4;
    if (f[0] && f[1] && f[2] && f[3] && f[4]) return 5;
    return 0;
}

plat::Task<> Stance(plat::Ref<BossController> self) {
    // self must be live on entry; the loop tests it before the call with no wait in between. A
    // clip of 1.5 s gives a wait of 1500 ms, and without the animation or its state the length
    // stays 0.
    auto anim = self->BenkeiCounter1Animation;
    float length = 0.0f;
    if (anim) {
        anim->Play("Counter");
        if (auto* state = anim->GetState("Counter")) length = state->Length();
    }
    if (auto units = UnitManager::Instance()) {
        units->IsChangeDisable = true;
        if (units->ActiveUnit) BuffManager::Add(*units->ActiveUnit, kStance);
    }
    co_await plat::Delay(static_cast<int64_t>(length * 1000.0f));
    if (self && self->BenkeiCounter1Animation) self->BenkeiCounter1Animation->Stop();
}

// The steps of one stance phase: the first only marks the phase, then a draw once t reaches 2.2 s.
plat::Task<> Subsystem(plat::Ref<BossController> self) {
    float t = 0.0f;
    // Indexed by phase number, so six slots make 5 a valid index; slot 0 stays unused.
    bool seen[6] = {};
    co_await plat::NextFrame();
    while (self) {
        auto battle = BattleManager::Instance();
        const BattleState s = battle ? battle->CurrentState() : BattleState::Play;
        const bool running =
            battle && (s == BattleState::Play || s == BattleState::UnitAttack || s == BattleState::EnemyAttack);
        const int phase = Phase();
        if (running && !self->IsDead && (phase == 1 || phase == 3 || phase == 5)) {
            if (!seen[phase]) {
                seen[phase] = true;
                // Entering a phase for the first time restarts the clock, so time gathered in an
                // earlier phase does not bring the draw forward.
                t = kStep;
            } else {
                t += kStep;
                if (t >= kDrawAfter) {
                    t = 0.0f;
                    if (plat::Random::Range(0, 100) >= 50) co_await Stance(self);
                    if (!self) co_return;
                }
            }
        }
        co_await plat::Delay(100);
    }
}

plat::Task<> Counter(plat::Ref<BossController> self) {
    co_await plat::NextFrame();
    if (!self) co_return;
    if (self->BenkeiCounter2Animation) self->BenkeiCounter2Animation->Play("Counter");
    co_await plat::Delay(kCounterMs);
    plat::log::Info("CounterStop");
    if (self && self->BenkeiCounter2Animation) self->BenkeiCounter2Animation->Stop();
}

// Takes the first of the sequence's debuffs off the unit; the next one is looked up but not applied.
void SequenceStep(BossController& boss, UnitController& unit) {
    if (boss.BossAttackData.empty()) return;
    const int sequence = boss.BossAttackData.front()->BossAttackID;
    for (int i = 0; i < unit.Buffs.Count(); ++i) {
        const auto& buff = unit.Buffs[i];
        if (!buff) continue;
        for (const auto* row : boss.BossAttackData) {
            if (!row || row->AbilityID != buff->AbilityID) continue;
            // Copied before Del, since buff refers into the list that Del changes; the method also
            // returns at once so the loop does not go on over a changed list.
            const int id = buff->AbilityID;
            BuffManager::Del(unit, id);
            if (auto table = ClientEnemyBossAttackData::Instance()) (void)table->FindNext(sequence, id);
            return;
        }
    }
    auto table = ClientEnemyBossAttackData::Instance();
    const auto first = table ? table->Find(sequence, 1) : MasterRef<ClientEnemyBossAttackData::Data>();
    // A sequence without its first row logs the bare prefix; the cycle ends as usual.
    plat::log::Info(first.Get() ? "Effect : " + std::to_string(first->AbilityID) : std::string("Effect : "));
}

// Allows the special once at a death count of 2 and once at 4. The done flag is set just when
// SpecialSkillCheck turned the special on, so a refused check is tried again at the next call.
void CheckSpecial(BossController& boss) {
    bool* done = boss.BossBenkeiDeadCount == 2   ? &boss.BenkeiSkill1
                 : boss.BossBenkeiDeadCount == 4 ? &boss.BenkeiSkill2
                                                 : nullptr;
    if (!done || *done) return;
    boss.SpecialSkillCheck();
    if (boss.IsSpecialSkill) *done = true;
}

}  // namespace

plat::Task<> NetBenkeiAbilityIconSet() {
    auto manager = BossManager::Instance();
    if (!manager) co_return;
    switch (Phase()) {
        case 1:
        case 3:
            co_await SetBossAbilityIcon(manager->Ability1, "Ability_NoChange");
            break;
        case 2:
        case 4:
            co_await SetBossAbilityIcon(manager->Ability1, "Ability_Counter");
            break;
        case 5:
            co_await SetBossAbilityIcon(manager->Ability1, "Ability_NoChange");
            if (manager) co_await SetBossAbilityIcon(manager->Ability2, "Ability_Counter");
            break;
        default:
            break;
    }
}

plat::Task<> NetBenkeiSubsystem(BossController& boss) {
    return Subsystem(plat::Ref<BossController>(&boss));
}

plat::Task<> NetBenkeiCounter(BossController& boss) {
    return Counter(plat::Ref<BossController>(&boss));
}

// Five lives, the phases raised by its revivals; a stance sequence runs beside the ticks. Draw order of a
// cycle: the strike chance, the miss, the picker, the lottery.
const RoutineKind& NetBenkeiKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.gateSkipsDead = false;
        k.countsWhenDead = true;
        k.windUps = 6;
        k.buffText = false;
        k.attackRateDraw = true;
        k.specialWaitSpeed = 0.8f;
        k.countdownLogsTime = true;
        k.onFirstTick = [](BossController&) { NetBenkeiAbilityIconSet().Forget(); };
        k.onEntry = [](BossController& boss) -> plat::Task<> {
            if (!boss.BenkeiSubSystemInit) {
                // Set before the loop starts, so a later entry of the same boss does not start a
                // second loop beside the first.
                boss.BenkeiSubSystemInit = true;
                NetBenkeiSubsystem(boss).Forget();
            }
            co_return;
        };
        k.specialCheck = &CheckSpecial;
        k.picker = &BossSideCalls::AttackRand_NetBenkei;
        k.windUp = [](int n) {
            // Six attacks share three fill images: attack 5 takes index 4 and so fill 2. The voice
            // formula below agrees, as (5 - 1) % 3 + 1 is 2.
            static const int kFill[] = {1, 2, 3, 1, 2, 3};
            const std::string base = n == 1 ? "WaitAttack" : "WaitAttack" + std::to_string(n);
            return RoutineKind::WindUp{kFill[(n - 1) % 6], base, base + "_2", n};
        };
        k.special = [](BossController& boss) {
            // CheckSpecial leaves the flag alone once a use is done, so it must be cleared here;
            // otherwise the check at the cycle's end would find it set and pick the special again.
            boss.IsSpecialSkill = false;
            const bool first = boss.SpecialSkillUseCount == 0;
            RoutineKind::Special s;
            s.hasStrikeVoice = true;
            s.strikeVoice = first ? Voice::CriticalSuper : Voice::CriticalNormal;
            s.state = first ? "Deathblow" : "Deathblow_1";
            s.afterVoice = true;
            s.hitsBench = true;
            s.benchAbility = true;
            if (const auto* row = boss.BossSpecialSkillData.Get()) {
                s.rate = first ? row->DamageRate1 : row->DamageRate2;
                s.ability = first ? row->AbilityID1 : row->AbilityID2;
                // Bench units take DamageRate2 on first and later uses alike, so on the first one
                // the active unit is hit by DamageRate1 and the bench by the other rate.
                s.benchRate = row->DamageRate2;
            }
            return s;
        };
        k.hitVoice = [](int attackType) { return attackType >= 1 && attackType <= 6 ? (attackType - 1) % 3 + 1 : 0; };
        k.afterHit = &SequenceStep;
        return k;
    }();
    return kind;
}
