/*
 * Runs one enemy through its entrance, its timed wait and attack animations, the hits it takes and
 * its death. An interval started in Start drives Count, which keeps the cycle in one timer and a
 * few flags. Damage takes its number from DamageCalc, updates log, panel and HP, and at 0 HP hands
 * over to EnemyManager, which destroys this enemy and brings the next. Panel, log and battle are
 * looked up when needed and skipped if absent, except where a method cannot go on without them.
 */
#include "battle/EnemyController.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "battle/BattleManager.h"
#include "battle/DamageCalc.h"
#include "battle/DispManager.h"
#include "battle/EnemyManager.h"
#include "battle/MissionManager.h"
#include "battle/UnitManager.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/async/Delay.h"
#include "platform/reactive/Reactive.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kTick = 0.1f;
const plat::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

plat::Ref<BattleEnemyUI> Panel() {
    auto manager = EnemyManager::Instance();
    return manager ? manager->battleEnemyUI : plat::Ref<BattleEnemyUI>();
}

plat::Ref<plat::Slider> AttackBar() {
    auto panel = Panel();
    return panel ? panel->AttackSpeedSlider : plat::Ref<plat::Slider>();
}

void AddLine(std::string line) {
    if (auto disp = DispManager::Instance()) disp->strings.Add(std::move(line));
}

std::string ActiveUnitName() {
    auto units = UnitManager::Instance();
    return units && units->ActiveUnit && units->ActiveUnit->UnitData ? units->ActiveUnit->UnitData->Name : "";
}

}  // namespace

void EnemyController::Start() {
    plat::Ref<EnemyController> self(this);
    plat::Interval(std::chrono::milliseconds(100))
        .Where([](const int64_t&) {
            // Holding the cycle to the Play state freezes it while the manager is swapping
            // enemies, since Spawn leaves Play at once and returns to it at the end.
            auto battle = BattleManager::Instance();
            return battle && battle->CurrentState() == BattleState::Play;
        })
        .Subscribe([self](const int64_t&) {
            if (self) self->Count();
        })
        .AddTo(this);
}

plat::Task<> EnemyController::Initialize(int level, int no) {
    (void)level;
    battleEnemyData = UserManager::MissionEnemyData.at(static_cast<size_t>(no));
    EnemyData = ClientEnemyData::Instance()->Find(battleEnemyData->EnemyID);
    co_return;
}

void EnemyController::PlayState(std::string_view name) {
    if (EnemyAnim) EnemyAnim->Play(name);
}

// The cycle is wait, attack, remaining wait, and time restarts at 0 on each change. isFirst starts
// a round, isWaiting covers the wait before the attack, and isAttack covers the stretch after the
// attack point. The bar keeps filling through the phases and is emptied at the attack point.
void EnemyController::Count() {
    auto battle = BattleManager::Instance();
    if (!battle || !IsBattleRunning(battle->CurrentState())) return;
    time += kTick;
    if (auto bar = AttackBar()) bar->SetValue(bar->Value() + kTick);
    if (isFirst) {
        isWaiting = true;
        isFirst = false;
        time = 0.0f;
        PlayState("Wait");
    }
    if (isWaiting) {
        // The first wait of the battle lasts WaitClipLength, later ones WaitWait. Until it is over
        // the step ends here, so the attack timing below does not start counting early.
        if ((isBattleFirst && time >= WaitClipLength) || (!isBattleFirst && time >= WaitWait)) {
            isWaiting = false;
            isBattleFirst = false;
            time = 0.0f;
            PlayState("Attack");
        } else {
            return;
        }
    }
    if (time >= AttackTimingLength && !isAttack) {
        isAttack = true;
        time = 0.0f;
        if (auto bar = AttackBar()) bar->SetValue(0.0f);
        PlayState("Wait");
        return;
    }
    // Raising isFirst makes the next step, not this one, begin a new round.
    if (isAttack && time >= WaitRemainClipLength) {
        isFirst = true;
        isAttack = false;
        time = 0.0f;
    }
}

plat::Task<> EnemyController::CountUp() {
    if (IsAttackWait || guage < 1.0f) co_return;
    // Set before queueing, so a second call while the attack is pending returns above and does not
    // queue it twice.
    IsAttackWait = true;
    if (auto battle = BattleManager::Instance())
        battle->Enqueue(plat::Ref<IEnemyController>(this), ActionState::Attack);
}

plat::Task<> EnemyController::Appear() {
    plat::Ref<EnemyController> self(this);
    AddLine((EnemyData ? EnemyData->Name : std::string()) + " が現れた！");
    co_await plat::Delay(100);
    // The enemy may be destroyed during a wait, so self is tested after each one before any member
    // is used.
    if (!self) co_return;
    if (auto bar = AttackBar()) {
        bar->SetMaxValue(WaitRemainClipLength + AttackClipLength);
        bar->SetValue(0.0f);
    }
    PlayState("Appear");
    const auto* clip = EnemyAnim ? EnemyAnim->GetState("Appear") : nullptr;
    // Clip lengths are in seconds: 1.5 becomes 1500 ms. Without a clip the delay is 0 and the
    // entrance still completes.
    co_await plat::Delay(clip ? static_cast<int>(clip->Length() * 1000.0f) : 0);
    if (!self) co_return;
    if (auto disp = DispManager::Instance()) disp->Clear();
    IsAppear = true;
    PlayState("Wait");
}

// Damage does not await this, so the number rises for its second while the fight goes on. Without
// a battle manager or a free number the hit still counts and just shows none.
plat::Task<> EnemyController::ShowDamage(int damage) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->DamagePool.Rent();
    if (!number) co_return;
    const bool weak = DamageCalc::CheckWeakness(0);
    number->SetColor(weak ? kYellow : plat::Color::Red());
    number->SetCharacterSize(weak ? 10.0f : 7.0f);
    auto t = number->GetTransform();
    // Detached from its parent first, so the position set below is a world position.
    t->SetParent(plat::Ref<plat::Transform>());
    number->SetText(std::to_string(damage));
    t->SetPosition({ConstData::BattleEnemyDamageTextPos.x, ConstData::BattleEnemyDamageTextPos.y, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 6.25f, 1.0f);
    if (!number) co_return;
    // Emptied before going back to the pool, so the next user does not start with an old number.
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->DamagePool.Ret(number);
}

plat::Task<> EnemyController::Damage() {
    PlayState("Damage");
    const int damage = DamageCalc::Unit2Enemy();
    if (auto missions = MissionManager::Instance()) missions->Damage(damage);
    ShowDamage(damage).Forget();
    AddLine(
        fmt::format("{}は、{}に{}のダメージを与えた！", ActiveUnitName(), EnemyData ? EnemyData->Name : "", damage));
    // Clamped for the HP alone: a hit of 50 on 30 HP leaves 0, while the mission, the number and
    // the log line get 50.
    Hp = std::max(0, Hp - damage);
    if (auto panel = Panel()) {
        if (panel->HPSlider) panel->HPSlider->SetValue(static_cast<float>(Hp));
        if (panel->CurrentHPText) panel->CurrentHPText->SetText(std::to_string(Hp));
    }
    if (Hp > 0) co_return;
    // Must stay the last step, because Spawn destroys this enemy's object before it completes.
    if (auto manager = EnemyManager::Instance()) co_await manager->Spawn();
}

// Halts the animation alone; Count's timer depends on the battle state, not on this.
void EnemyController::StopAnimation(bool isStop) {
    if (!EnemyAnim) return;
    for (auto* state : EnemyAnim->States()) state->SetSpeed(isStop ? 0.0f : 1.0f);
}

void EnemyController::Recover(int value) {
    Hp = std::min(Hp + value, HpMax);
}

plat::Task<> EnemyController::Wait() {
    co_await plat::Delay(400);
}
