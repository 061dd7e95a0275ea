/*
 * Supplies the routine for a boss whose phases are triggered by the battle clock. MenheraKind
 * returns one shared table of hooks that the routine frame calls, and MenheraPhaseCheck is hooked
 * in before the buff countdown. That check picks at most one due phase per call, and PlayPhase
 * plays it while the battle is held in SkillActivation. The mode flags on the boss record which
 * phases have begun, so they must be set before the first wait.
 */
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"

namespace {

using BossSideCalls::Voice;

struct Phase {
    bool BossController::*flag;
    float at;
    float ability1;
    float ability8;
    bool effect;  // the AttackPattern effect and the longer waits
};
// The rows run from the highest clock value down, and the check takes the first due row whose flag
// is unset. With the timer at 130 and no flag set, one call plays the 160 row, a later call the
// 140 row, and the 120 row waits until the timer falls to 120.
constexpr Phase kPhases[] = {
    {&BossController::IsAttackMode, 160.0f, 20.0f, 5.0f, true},
    {&BossController::IsAttackMode_1, 140.0f, 40.0f, 10.0f, false},
    {&BossController::IsAttackMode_2, 120.0f, 60.0f, 15.0f, true},
    {&BossController::IsAttackMode_3, 100.0f, 80.0f, 20.0f, false},
    {&BossController::IsAttackMode_4, 80.0f, 500.0f, 80.0f, false},
};

void FreezeActive(bool stop) {
    auto units = UnitManager::Instance();
    if (units && units->ActiveUnit) units->ActiveUnit->StopAnimation(stop);
}

plat::Task<> PlayPhase(BossController& boss, const Phase& p) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    // Set first: a phase that fails is not tried again on every tick.
    boss.*p.flag = true;
    // The boss can go away during a wait, so self is tested before boss is used again; the throw
    // leads to the shared recovery below.
    plat::Ref<BossController> self(&boss);
    try {
        battle->StateChange(BattleState::SkillActivation);
        FreezeActive(true);
        co_await BossSideCalls::BossMenheraBuff();
        if (!self) throw std::runtime_error("the boss left during its phase");
        if (p.effect && boss.AttackPattern) boss.AttackPattern->Play();
        BossSideCalls::PlayVoice(boss, Voice::Etc1);
        if (p.effect) co_await plat::Delay(200);
        if (!self) throw std::runtime_error("the boss left during its phase");
        BuffManager::Add(boss, 1, p.ability1, false);
        co_await plat::Delay(200);
        if (!self) throw std::runtime_error("the boss left during its phase");
        BuffManager::Add(boss, 8, p.ability8, false);
        if (p.effect) co_await plat::Delay(200);
        battle->StateBack();
        FreezeActive(false);
        co_return;
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss phase failed: ") + e.what());
    }
    FreezeActive(false);
    // StateBack runs here just while the battle is still held, so a state that something else set
    // in the meantime is not undone.
    if (battle->CurrentState() == BattleState::SkillActivation) battle->StateBack();
}

// A missing icon costs the icon only, never the run.
plat::Task<> StressIcon(BossController&) {
    auto manager = BossManager::Instance();
    if (manager) co_await SetBossAbilityIcon(manager->Ability1, "Ability_Stress");
}

}  // namespace

plat::Task<> MenheraPhaseCheck(BossController& boss) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    // A run that was waiting when another one's phase began finds the battle held: phases never overlap.
    if (!IsBattleRunning(battle->CurrentState())) co_return;
    const float t = battle->BossCountDownTimer;
    for (const Phase& p : kPhases) {
        if (boss.*p.flag || t > p.at) continue;
        co_await PlayPhase(boss, p);
        co_return;
    }
}

// Phases by the battle clock. Draw order of a cycle: the strike chance, the miss, the picker, the lottery.
const RoutineKind& MenheraKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.gateSkipsDead = false;
        k.countsWhenDead = true;
        k.windUps = 3;
        k.buffText = false;
        k.attackRateDraw = true;
        k.onEntry = &StressIcon;
        k.picker = &BossSideCalls::AttackRand;
        k.windUp = [](int n) {
            const std::string base = n == 1 ? "WaitAttack" : "WaitAttack" + std::to_string(n);
            return RoutineKind::WindUp{n, base, base + "_2", n};
        };
        // Runs before the cut-in raises SpecialSkillUseCount, so a count of 0 means the first use.
        // Without a data row the rate and ability keep their defaults.
        k.special = [](BossController& boss) {
            const bool first = boss.SpecialSkillUseCount == 0;
            RoutineKind::Special s;
            s.hasStrikeVoice = true;
            s.strikeVoice = first ? Voice::CriticalSuper : Voice::CriticalNormal;
            s.state = first ? "Deathblow" : "Deathblow_1";
            s.afterVoice = true;
            if (const auto* row = boss.BossSpecialSkillData.Get()) {
                s.rate = first ? row->DamageRate1 : row->DamageRate2;
                s.ability = first ? row->AbilityID1 : row->AbilityID2;
            }
            return s;
        };
        k.hitVoice = [](int attackType) { return attackType >= 1 && attackType <= 3 ? attackType : 0; };
        // Adds stress by the strength of the attack that landed: with a current value of 4.6 and
        // attackType 2 the amount passed is floor(4.6) + 3 * 2 = 10. An AbilityID of 0 or less
        // means there is nothing to add.
        k.afterHit = [](BossController& boss, UnitController& unit) {
            if (boss.attackType < 1 || boss.attackType > 3 || boss.BossAttackData.empty()) return;
            const int stress = boss.BossAttackData.front()->AbilityID;
            if (stress <= 0) return;
            const float s = BuffManager::GetUnitValue(unit, AbilityCategory::StressDebuff);
            BuffManager::Add(unit, stress, std::floor(s) + 3.0f * static_cast<float>(boss.attackType));
        };
        k.beforeCountdown = &MenheraPhaseCheck;
        k.countdownRefreshesIcons = true;
        return k;
    }();
    return kind;
}
