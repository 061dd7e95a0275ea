/*
 * Runs the boss's extra effects, each an animation that ends in a buff or ability. Effects 1 to 5
 * are timed: every call of ArashiKingSideEffect moves one of them on by a step, with its timer and
 * flag kept in the BossController. Effects 6 to 8 answer a hit: ArashiKingHitReaction picks one by
 * matchup and starts a task that waits out the animation by itself. Effect numbers start at 1,
 * while the animation and time lookups start at 0.
 */
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "data/master/ClientBossAttackData.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using BossSideCalls::Voice;

// Each call counts as 0.1 seconds, so the timers keep real time only if the caller steps at that
// rate.
constexpr float kTick = 0.1f;
constexpr int kStressUp = 131;
constexpr int kStressBase = 3;

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

void PlayFromStart(const plat::Ref<plat::Animation>& anim, const char* state) {
    if (!anim) return;
    anim->Play(state);
    if (auto* s = anim->GetState(state)) s->SetNormalizedTime(0.0f);
}

// A phase-3 reaction: the effect plays out in game time, then its buff lands, whatever the battle does.
plat::Task<> React(plat::Ref<BossController> self, int n) {
    auto anim = *self->ArashiKingBuffAnim(n - 1);
    const float length = *self->ArashiKingBuffTime(n - 1);
    PlayFromStart(anim, "Buff");
    // The length is in seconds and the delay in milliseconds: 1.25 becomes 1250.
    co_await plat::Delay(static_cast<int64_t>(std::lround(length * 1000.0f)));
    if (!self) co_return;
    switch (n) {
        case 6:
            BuffManager::Add(*self, 184);
            break;
        case 7:
            // Looked up after the delay, so the ability goes to the unit active at that moment,
            // not necessarily the one that struck.
            if (auto unit = ActiveUnit()) AddUnitAbility(*unit, 186);
            break;
        case 8:
            BuffManager::Add(*self, 185);
            break;
        default:
            break;
    }
}

// Nobody awaits a reaction, so an exception has to be caught and logged here.
plat::Task<> Reaction(plat::Ref<BossController> self, int n) {
    try {
        co_await React(self, n);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss reaction failed: ") + e.what());
    }
}

}  // namespace

// Acts only in attack mode 2. The matchup is read at the moment of the hit, and later changes do
// not alter the chosen reaction.
void ArashiKingHitReaction(BossController& boss) {
    if (!boss.IsAttackMode_2) return;
    int n = 0;
    switch (DamageCalc::CheckWeaknessState(TargetState::BossToUnit)) {
        case WeaknessState::Good:
            n = 6;
            break;
        case WeaknessState::Weak:
            n = 7;
            break;
        case WeaknessState::Normal:
            n = 8;
            break;
        default:
            return;
    }
    Reaction(plat::Ref<BossController>(&boss), n).Forget();
}

namespace {

// Member pointers let one step function serve all five effects. The table is indexed by n - 1, so
// its rows must stay in effect order.
struct SideEffect {
    float BossController::*timer;
    bool BossController::*action;
    float ClientBossAttackData::Data::*rate;
    float ClientBossAttackData::Data::*speed;
};
constexpr SideEffect kSideEffects[] = {
    {&BossController::BossArashiKing_Buff1_Time, &BossController::IssBossArashiKing_Buff1_Action,
     &ClientBossAttackData::Data::Ext1Rate, &ClientBossAttackData::Data::Ext1Speed},
    {&BossController::BossArashiKing_Buff2_Time, &BossController::IssBossArashiKing_Buff2_Action,
     &ClientBossAttackData::Data::Ext2Rate, &ClientBossAttackData::Data::Ext2Speed},
    {&BossController::BossArashiKing_Buff3_Time, &BossController::IssBossArashiKing_Buff3_Action,
     &ClientBossAttackData::Data::Ext3Rate, &ClientBossAttackData::Data::Ext3Speed},
    {&BossController::BossArashiKing_Buff4_Time, &BossController::IssBossArashiKing_Buff4_Action,
     &ClientBossAttackData::Data::Ext4Rate, &ClientBossAttackData::Data::Ext4Speed},
    {&BossController::BossArashiKing_Buff5_Time, &BossController::IssBossArashiKing_Buff5_Action,
     &ClientBossAttackData::Data::Ext5Rate, &ClientBossAttackData::Data::Ext5Speed},
};

// Effects 1, 2 and 4 need an active unit and are lost without one; 3 and 5 land on the boss in any
// case.
void Deliver(BossController& boss, int n) {
    auto unit = ActiveUnit();
    switch (n) {
        case 1:
            if (unit) AddUnitAbility(*unit, 181);
            break;
        case 2:
            if (unit) {
                const float stress = BuffManager::GetUnitValue(*unit, AbilityCategory::StressDebuff);
                // Builds on the stress the unit already has: 4.6 is rounded down to 4 and gives a
                // new value of 7.
                BuffManager::Add(*unit, kStressUp, std::floor(stress) + static_cast<float>(kStressBase));
            }
            break;
        case 3:
            BuffManager::Add(boss, 182);
            break;
        case 4:
            if (unit) AddUnitAbility(*unit, 171);
            break;
        case 5:
            BuffManager::Add(boss, 183);
            break;
        default:
            break;
    }
}

// Each effect alternates between two phases that share one timer: waiting until the row's speed
// value is reached, then playing until the animation time has passed.
void SideEffectStep(BossController& boss, int n) {
    if (n < 1 || n > 5) return;
    const SideEffect& e = kSideEffects[n - 1];
    const auto* row = boss.BossAttackRateData.Get();
    float& t = boss.*e.timer;
    bool& playing = boss.*e.action;
    t += kTick;
    auto anim = *boss.ArashiKingBuffAnim(n - 1);
    if (playing) {
        // The buff lands at the end of the animation, on the first step past its length. A running
        // effect finishes even without an attack row.
        if (t <= *boss.ArashiKingBuffTime(n - 1)) return;
        Deliver(boss, n);
        BossSideCalls::PlayVoice(boss, Voice::Attack2);
        if (anim) anim->Stop();
        playing = false;
        t = 0.0f;
        return;
    }
    if (!row || t < row->*e.speed) return;
    // Reset before the roll, so a failed roll also costs a full wait before the next try.
    t = 0.0f;
    const int a = plat::Random::Range(0, 100);
    // The roll passes when it is not above the rate: a rate of 30 accepts 30 and rejects 31.
    if (row->*e.rate < static_cast<float>(a)) return;
    PlayFromStart(anim, "Buff");
    playing = true;
    t = 0.0f;
}

}  // namespace

// The step runs without suspending, so boss is not held across a wait. An exception is logged and
// does not reach whoever awaits the task.
plat::Task<> ArashiKingSideEffect(BossController& boss, int n) {
    try {
        SideEffectStep(boss, n);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss side effect failed: ") + e.what());
    }
    co_return;
}
