/*
 * Drives a boss over time. Start builds one 100 ms stream, gated by the battle state and by stun,
 * and hangs the attack pass of the boss's kind and the poison ticks on it. The passes hold no
 * logic of their own but forward to the registered routines. The remaining methods are steps
 * called from elsewhere: special skill thresholds, the weakness sprite, freezing the animation and
 * the waits around a boss switch. Work that goes on after a wait or on a tick holds a reference to
 * the boss and checks it first, where it still needs the boss.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/BattleManager.h"
#include "battle/DamageCalc.h"
#include "battle/Seam.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BossRoutines.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"

namespace {

// Looked up on every call and not kept, so routines registered after a boss has started take
// effect from its next tick.
IBossRoutines* Routines() {
    return Seam<IBossRoutines>::Find();
}

// The boss currently on the field, which need not be the one whose code is running; null without a
// manager or before set-up.
BossController* ActiveBoss() {
    auto manager = BossManager::Instance();
    return manager ? manager->Active() : nullptr;
}

}  // namespace

void BossController::Start() {
    _transform = GetTransform();
    plat::Ref<BossController> self(this);
    // A tick passes only while the battle runs and the boss is not stunned. Attacks and poison
    // both hang on this stream, so a pause or a stun holds up both.
    loop = plat::Interval(std::chrono::milliseconds(100)).Where([self](const int64_t&) {
        auto battle = BattleManager::Instance();
        return self && battle && IsBattleRunning(battle->CurrentState()) && !self->IsStun;
    });
    // Has to come after loop is assigned, because StartRoutine subscribes to it.
    StartRoutine(Kind_());

    Buffs.ObserveAdd()
        .Subscribe([self](const plat::CollectionAddEvent<Buff>& added) {
            if (!self || !added.Value) return;
            // A new poison restarts the three-second count and adds its own subscription to the
            // loop, tied to the life of the boss.
            if (added.Value->Category == static_cast<int32_t>(AbilityCategory::PoisonDebuff)) {
                self->Poison3SecTime = 0.0f;
                // The poison keeps hurting after its buff has gone; its value is read at each tick, so a
                // stacked poison hurts as much as it reads.
                Buff poison = added.Value;
                self->loop
                    ->Subscribe([self, poison](const int64_t&) {
                        if (self) self->Poison3Sec(static_cast<int>(poison->Value));
                    })
                    .AddTo(self.Get());
            }
            plat::log::Info("Buffs Call");
            self->BuffIconSet(added.Value).Forget();
        })
        .AddTo(this);
    // A replaced buff is only logged: no poison tick is started and the icons are not refreshed
    // from here.
    Buffs.ObserveReplace()
        .Subscribe([](const plat::CollectionReplaceEvent<Buff>&) { plat::log::Info("Buff Replace"); })
        .AddTo(this);
    Buffs.ObserveRemove()
        .Subscribe([self](const plat::CollectionRemoveEvent<Buff>&) {
            if (self) self->BuffIconSet().Forget();
        })
        .AddTo(this);
}

// Picks one pass as a member pointer, so a single subscription serves all kinds. Each tick starts
// the pass without waiting for it; a pass that takes longer than 100 ms is still running when the
// next one starts, and a routine has to allow for that.
void BossController::StartRoutine(BossKind kind) {
    using Pass = plat::Task<> (BossController::*)();
    Pass pass = nullptr;
    switch (kind) {
        case BossKind::NetBenkei:
            pass = &BossController::BossNetBenkeiRoutine;
            break;
        case BossKind::Menhera:
            pass = &BossController::BossMenheraRoutine;
            break;
        case BossKind::Mount:
            pass = &BossController::BossMountRoutine;
            break;
        case BossKind::Netabare:
            pass = &BossController::BossNetabareRoutine;
            break;
        case BossKind::BakuhaYokoku_S:
            pass = &BossController::BossBakuhaYokoku_S;
            break;
        case BossKind::BakuhaYokoku_M:
            pass = &BossController::BossBakuhaYokoku_M;
            break;
        case BossKind::BakuhaYokoku_L:
            pass = &BossController::BossBakuhaYokoku_L;
            break;
        case BossKind::ArashiKing:
            pass = &BossController::BossArashiKingRoutine;
            break;
        case BossKind::KingVelmora:
            pass = &BossController::KingVelmora;
            break;
        // No attack pass is subscribed, but buffs and poison still work, since Start sets them up
        // separately.
        case BossKind::None:
            return;
    }
    plat::Ref<BossController> self(this);
    loop->Subscribe([self, pass](const int64_t&) {
            if (self) (self.Get()->*pass)().Forget();
        })
        .AddTo(this);
    // This kind alone gets five more subscriptions, one for each buff routine, beside its main
    // pass.
    if (kind != BossKind::ArashiKing) return;
    for (int n = 1; n <= 5; ++n) {
        loop->Subscribe([self, n](const int64_t&) {
                // The attack modes are read from the active boss, but the routine runs on this
                // one. The buff routines run only while the active boss has mode 1 on and mode 2
                // off.
                BossController* active = ActiveBoss();
                if (!self || !active || !active->IsAttackMode_1 || active->IsAttackMode_2) return;
                self->BossArashiKing_Buff_Routine(n).Forget();
            })
            .AddTo(this);
    }
}

plat::Task<> BossController::BossNetBenkeiRoutine() {
    if (auto* r = Routines()) co_await r->BossNetBenkeiRoutine(*this);
}
plat::Task<> BossController::BossMenheraRoutine() {
    if (auto* r = Routines()) co_await r->BossMenheraRoutine(*this);
}
plat::Task<> BossController::BossMountRoutine() {
    if (auto* r = Routines()) co_await r->BossMountRoutine(*this);
}
plat::Task<> BossController::BossNetabareRoutine() {
    if (auto* r = Routines()) co_await r->BossNetabareRoutine(*this);
}
plat::Task<> BossController::BossBakuhaYokoku_S() {
    if (auto* r = Routines()) co_await r->BossBakuhaYokoku_S(*this);
}
plat::Task<> BossController::BossBakuhaYokoku_M() {
    if (auto* r = Routines()) co_await r->BossBakuhaYokoku_M(*this);
}
plat::Task<> BossController::BossBakuhaYokoku_L() {
    if (auto* r = Routines()) co_await r->BossBakuhaYokoku_L(*this);
}
plat::Task<> BossController::BossArashiKingRoutine() {
    if (auto* r = Routines()) co_await r->BossArashiKingRoutine(*this);
}
// Maps 1 to 5 to the matching routine; another number does nothing.
plat::Task<> BossController::BossArashiKing_Buff_Routine(int n) {
    auto* r = Routines();
    if (!r) co_return;
    switch (n) {
        case 1:
            co_await r->BossArashiKing_Buff1_Routine(*this);
            break;
        case 2:
            co_await r->BossArashiKing_Buff2_Routine(*this);
            break;
        case 3:
            co_await r->BossArashiKing_Buff3_Routine(*this);
            break;
        case 4:
            co_await r->BossArashiKing_Buff4_Routine(*this);
            break;
        case 5:
            co_await r->BossArashiKing_Buff5_Routine(*this);
            break;
        default:
            break;
    }
}
plat::Task<> BossController::KingVelmora() {
    if (auto* r = Routines()) co_await r->KingVelmora(*this);
}
plat::Task<> BossController::CO_NetBenkeiCounter2() {
    if (auto* r = Routines()) co_await r->CO_NetBenkeiCounter2(*this);
}

// Called once per tick with the poison's current value; after about thirty ticks it deals that
// percentage of the current HP, rounded down. A value of 5 at 2050 HP gives 102.5, so 102 damage.
// As it follows current and not maximum HP, the hits shrink with the boss, and at 10 HP the same
// poison rounds down to 0.
void BossController::Poison3Sec(int value) {
    Poison3SecTime += 0.1f;
    if (Poison3SecTime < 3.0f) return;
    Poison3SecTime = 0.0f;
    Damage(static_cast<int>(std::floor(static_cast<float>(value) / 100.0f * static_cast<float>(Hp)))).Forget();
}

// Arg1 to Arg10 are HP percentages, and each call fires at most one: the first in argument order
// that HP has reached and that is not used yet. With 70 and 40 at 350 of 1000 HP, the first call
// uses 70, the next 40, and a third leaves the flag false.
void BossController::SpecialSkillCheck() {
    IsSpecialSkill = false;
    // No trigger rule: no special skill.
    if (!BossSpecialSkillRateData || BossSpecialSkillRateData->Type != 1) return;
    const auto& row = *BossSpecialSkillRateData;
    const int32_t args[] = {row.Arg1, row.Arg2, row.Arg3, row.Arg4, row.Arg5,
                            row.Arg6, row.Arg7, row.Arg8, row.Arg9, row.Arg10};
    const float rate = static_cast<float>(Hp) / static_cast<float>(HpMax);
    for (int32_t a : args) {
        // Arguments below 1 count as empty. The comparison lets a threshold fire at exactly its
        // percentage, not only beneath it.
        if (a < 1 || static_cast<float>(a) / 100.0f < rate) continue;
        if (std::find(useSpecialSkill.begin(), useSpecialSkill.end(), a) != useSpecialSkill.end()) continue;
        // Remembered so that a boss healed above the threshold does not fire it again on the way
        // down.
        useSpecialSkill.push_back(a);
        IsSpecialSkill = true;
        return;
    }
}

plat::Task<> BossController::TargetRateCheck() {
    const WeaknessState state = DamageCalc::CheckWeaknessState(TargetState::BossToUnit);
    // An unchanged state needs no new sprite, which spares the atlas request.
    if (state == CheckRateState) co_return;
    const char* sprite = state == WeaknessState::Weak     ? "BattleText_75"
                         : state == WeaknessState::Normal ? "BattleText_100"
                         : state == WeaknessState::Good   ? "BattleText_150"
                         : state == WeaknessState::Hyper  ? "BattleText_200"
                                                          : nullptr;
    if (!sprite) co_return;
    // Stored before the wait, so a second call during the load sees the state as handled. A state
    // without a sprite is not stored.
    CheckRateState = state;
    auto got = co_await AtlasManager::Get("CommonIconAtlas", sprite);
    // Fetched only after the wait, as the manager or its panel may have gone meanwhile. Nothing of
    // this boss is read from here on.
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI || !manager->battleBossUI->RateSprite) co_return;
    manager->battleBossUI->RateSprite->SetSprite(got);
    manager->battleBossUI->RateSprite->SetEnabled(true);
}

// Pausing sets the speed of the playing states to 0 and notes the name; resuming uses that name to
// find the state and work out its speed again, since the old speed is not saved. Without an
// earlier pause there is no name and resuming does nothing.
void BossController::StopAnimation(bool isStop) {
    if (!BossAnim) return;
    if (isStop) {
        for (const std::string& name : BossAnim->PlayingStates()) {
            tmpAnimName = name;
            BossAnim->GetState(name)->SetSpeed(0.0f);
        }
        return;
    }
    if (tmpAnimName.empty()) return;
    auto* state = BossAnim->GetState(tmpAnimName);
    if (!state) return;
    // "WaitAttack" / "WaitAttack_2" take the first speed, "WaitAttackN" / "WaitAttackN_2" the N-th.
    float speed = 1.0f;
    const std::string base = "WaitAttack";
    // The "_2" ending is cut off first, so that its digit is not taken for the attack number.
    // "WaitAttack3_2" leaves "3" and takes AnimationSpeeds(2), while "WaitAttack_2" leaves nothing
    // and takes animationSpeed. A name that fits neither form runs at 1.
    if (tmpAnimName.rfind(base, 0) == 0) {
        std::string rest = tmpAnimName.substr(base.size());
        if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "_2") == 0) rest.resize(rest.size() - 2);
        if (rest.empty()) {
            speed = animationSpeed;
        } else if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '6') {
            // The digit check above keeps the index within 1 to 5.
            speed = *AnimationSpeeds(rest[0] - '1');
        }
    }
    state->SetSpeed(speed);
}

// Steps the battle into the skill state and straight back to Play, with no wait in between.
void BossController::BossSkillPlay() {
    auto battle = BattleManager::Instance();
    if (!battle) return;
    battle->StateChange(BattleState::SkillActivation);
    battle->StateChange(BattleState::Play);
}

void BossController::ChangeStartCountDown() {
    StartCountDown().Forget();
}

// Only ends the switch wait and does not begin it: IsChangeWait must already be set by the
// caller's side for this to have an effect.
plat::Task<> BossController::StartCountDown() {
    plat::Ref<BossController> self(this);
    co_await plat::NextFrame();
    co_await plat::Delay(5000);
    if (self) self->IsChangeWait = false;
}

void BossController::ChangeCountDown() {
    LockCountDown().Forget();
}

// Unlike StartCountDown this sets the flag itself, before its first wait, and clears it after a
// frame and two delays if the boss still exists.
plat::Task<> BossController::LockCountDown() {
    plat::Ref<BossController> self(this);
    IsChangeWait = true;
    co_await plat::NextFrame();
    co_await plat::Delay(1000);
    co_await plat::Delay(1000);
    if (self) self->IsChangeWait = false;
}
