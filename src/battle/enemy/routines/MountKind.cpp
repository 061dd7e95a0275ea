/*
 * Supplies the routine for a boss that reacts to the matchup after a hit and changes its roulette
 * time with its HP. MountKind fills the hook table; React and Share are the hooks that stop the
 * battle, both through Held, which freezes the active unit, runs a body and releases the battle
 * again. The three mode flags link the hooks: React and the entry hook write them, the per-run
 * hook raises two of them again, and a pick made in between sees what was written last.
 */
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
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

constexpr int kRouletteUp = 2010;

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

void SetModes(BossController& boss, bool on) {
    boss.IsAttackMode = on;
    boss.IsAttackMode_1 = on;
    boss.IsAttackMode_2 = on;
}

// Holds the battle for a beat; whatever fails, the unit active then moves again and the battle plays on.
template <class Body>
plat::Task<> Held(BossController& boss, Body body, bool backOnlyIfHeld) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    plat::Ref<BossController> self(&boss);
    try {
        battle->StateChange(BattleState::SkillActivation);
        if (auto unit = ActiveUnit()) unit->StopAnimation(true);
        // The body is a coroutine lambda whose captures live in the closure, and the closure lives
        // in this frame, so it must be awaited here and not detached.
        co_await body(self);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss pause failed: ") + e.what());
        // After a failure the state may have moved on already, so Play is then set just when the
        // battle is still in SkillActivation.
        backOnlyIfHeld = true;
    }
    if (auto unit = ActiveUnit()) unit->StopAnimation(false);
    if (!backOnlyIfHeld || battle->CurrentState() == BattleState::SkillActivation)
        battle->StateChange(BattleState::Play);
}

plat::Task<> Pause(BossController& boss, Voice voice) {
    auto body = [voice](plat::Ref<BossController> self) -> plat::Task<> {
        if (self->AttackPattern) self->AttackPattern->Play();
        BossSideCalls::PlayVoice(*self, voice);
        co_await plat::Delay(1000);
    };
    co_await Held(boss, body, false);
}

// Gives the part of the attack interval that the roulette runs: for 10 s that is 5 s from half HP
// up, 6 s below that down to 0.2, and 7 s under 0.2. The first call in each of the two lower bands
// also plays a pause.
plat::Task<float> Share(BossController& boss) {
    const float h = boss.CurrentHpRate();
    if (h >= 0.5f) co_return 0.5f;
    const bool low = h < 0.2f;
    bool& done = low ? boss.IsMountJankenTiming2 : boss.IsMountJankenTiming1;
    if (!done) {
        // Marked before the wait, so an overlapping call does not play the pause twice and done is
        // not touched after the boss may have gone.
        done = true;
        co_await Pause(boss, low ? Voice::Etc2 : Voice::Etc1);
    }
    co_return low ? 0.7f : 0.6f;
}

// A matchup that is neither Good nor Weak clears the modes with no pause. Good adds 10 and raises
// all three modes, Weak adds 5 and clears them.
plat::Task<> React(BossController& boss, UnitController&) {
    const WeaknessState w = DamageCalc::CheckWeaknessState(TargetState::BossToUnit);
    if (w != WeaknessState::Good && w != WeaknessState::Weak) {
        SetModes(boss, false);
        co_return;
    }
    const bool won = w == WeaknessState::Good;
    auto body = [won](plat::Ref<BossController> self) -> plat::Task<> {
        if (self->BossAnim) self->BossAnim->Play("Smile");
        co_await BossSideCalls::BossMountBuff();
        if (!self) throw std::runtime_error("the boss left during its reaction");
        BossSideCalls::PlayVoice(*self, Voice::Etc3);
        BuffManager::Position at;
        if (self->_ActiveBossTransform) at = self->_ActiveBossTransform->Position();
        BuffManager::Add(*self, kRouletteUp, won ? 10.0f : 5.0f, true, at);
        SetModes(*self, won);
        co_await plat::Delay(200);
    };
    co_await Held(boss, body, true);
}

void StopCharge(const plat::Ref<plat::ParticleSystem>& effect) {
    if (!effect) return;
    effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmitting);
    effect->Clear(true);
}

// A missing icon costs the icon only.
plat::Task<> IconSet() {
    auto manager = BossManager::Instance();
    if (manager) co_await SetBossAbilityIcon(manager->Ability1, "Ability_RouletteUP");
}

}  // namespace

plat::Task<> MountAbilityIconSet() {
    return IconSet();
}

// Reacts to the matchup of every hit; its roulette spins longer as it weakens. Draw order of a cycle: the
// strike chance, the miss, the picker, the lottery.
const RoutineKind& MountKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.gateSkipsDead = false;
        k.countsWhenDead = true;
        k.windUps = 3;
        k.buffText = false;
        k.attackRateDraw = true;
        // Runs at the start of an attack tick, before entry, strike and pick. What React writes
        // therefore holds for the pick that ends the same cycle, while on the next run just
        // IsAttackMode_1 still keeps it.
        k.onRun = [](BossController& boss) {
            boss.IsAttackMode = true;
            boss.IsAttackMode_2 = true;
        };
        k.onFirstTick = [](BossController&) { MountAbilityIconSet().Forget(); };
        k.onEntry = [](BossController& boss) -> plat::Task<> {
            SetModes(boss, false);
            co_return;
        };
        k.picker = &BossSideCalls::AttackRand_Mount;
        k.windUp = [](int n) {
            const std::string base = n == 1 ? "WaitAttack" : "WaitAttack" + std::to_string(n);
            return RoutineKind::WindUp{n, base, base + "_2", n};
        };
        k.special = [](BossController& boss) {
            const bool first = boss.SpecialSkillUseCount == 0;
            RoutineKind::Special s;
            s.hasStrikeVoice = true;
            s.strikeVoice = first ? Voice::CriticalSuper : Voice::CriticalNormal;
            s.state = first ? "Deathblow" : "Deathblow_1";
            s.afterVoice = true;
            s.hitsBench = true;
            if (const auto* row = boss.BossSpecialSkillData.Get()) s.rate = first ? row->DamageRate1 : row->DamageRate2;
            return s;
        };
        k.hitVoice = [](int attackType) { return attackType >= 1 && attackType <= 3 ? attackType : 0; };
        k.reaction = &React;
        k.rouletteShare = &Share;
        k.cycleEnd = [](BossController& boss) {
            StopCharge(boss.DeathBlow1);
            StopCharge(boss.DeathBlow2);
            StopCharge(boss.DeathBlow3);
        };
        k.countdownRefreshesIcons = true;
        return k;
    }();
    return kind;
}
