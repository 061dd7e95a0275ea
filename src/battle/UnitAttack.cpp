/*
 * Runs a party unit's automatic attack on a 100 ms tick. Start subscribes Count1, which fills the
 * attack gauge of the active unit, rolls critical and miss when it is full, and starts the enemy's
 * reaction. The same tick then refreshes the damage preview and runs timed buffs down, whether the
 * unit is active or not. Ticks are dropped while the unit is dead or the battle is in a state that
 * doesn't run, so gauge and buffs stand still together.
 */
#include <string>

#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/EnemySide.h"
#include "battle/PassiveValues.h"
#include "battle/Seam.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/reactive/Reactive.h"

namespace {

// Has to equal the interval in TickWith, because the gauge and the buff times are counted in it.
constexpr float kTickSeconds = 0.1f;

bool IsRunning(BattleState state) {
    return state == BattleState::Play || state == BattleState::UnitAttack || state == BattleState::EnemyAttack;
}

// Also false without a battle or quest data, so the callers then take the trainer side.
bool IsBossBattle() {
    const auto& battle = BattleManager::Instance();
    return battle && battle->questData && battle->questData->BattleType == static_cast<int32_t>(BattleType::BossBattle);
}

plat::Ref<BattleUnitUI> Panel() {
    const auto& units = UnitManager::Instance();
    return units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
}

float BuffTotal(UnitController& unit, AbilityCategory category) {
    return BuffManager::GetUnitValue(unit, category);
}

plat::Color PreviewColor(WeaknessState state) {
    if (state == WeaknessState::Weak) return {0.196f, 0.431f, 1.0f, 1.0f};
    if (state == WeaknessState::Normal) return {1.0f, 0.784f, 0.196f, 1.0f};
    return {1.0f, 0.117f, 0.215f, 1.0f};
}

// The two wind-up clips whose speed follows the gauge; StopAnimation resumes other clips at speed
// 1.
bool IsWaitAttack(const std::string& name) {
    return name == "WaitAttack" || name == "WaitAttack1";
}

}  // namespace

// The filter is asked again on every tick, so a pause needs no new subscription. The captured
// reference turns ticks after the unit's end into nothing.
plat::Subscription UnitController::TickWith(std::function<void()> step) {
    plat::Ref<UnitController> self(this);
    return plat::Interval(std::chrono::milliseconds(100))
        .Where([self](const int64_t&) {
            auto battle = BattleManager::Instance();
            return self && !self->IsDead && battle && IsRunning(battle->CurrentState());
        })
        .Subscribe([self, step = std::move(step)](const int64_t&) {
            if (self) step();
        });
}

void UnitController::Start() {
    plat::Ref<UnitController> self(this);
    loop = TickWith([self] { self->Count1().Forget(); });
    Buffs.ObserveAdd()
        .Subscribe([self](const plat::CollectionAddEvent<Buff>& e) {
            if (self) self->OnBuffAdded(e.Value);
        })
        .AddTo(this);
    Buffs.ObserveRemove()
        .Subscribe([self](const plat::CollectionRemoveEvent<Buff>& e) {
            if (self) self->OnBuffRemoved(e.Value);
        })
        .AddTo(this);
    Buffs.ObserveReplace()
        .Subscribe([](const plat::CollectionReplaceEvent<Buff>&) { plat::log::Info("Buff Replace"); })
        .AddTo(this);
}

// A failure ends only this tick; the interval goes on.
plat::Task<> UnitController::Count1() {
    plat::Ref<UnitController> self(this);
    auto units = UnitManager::Instance();
    // A benched or paralysed unit keeps its gauge where it stands but still goes through the
    // preview and buff steps below.
    if (units && units->ActiveUnit == self && IsAppear && !IsParalysis) {
        co_await TargetRateCheck();
        // The unit may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self) co_return;
        // Buff values are percents, the passive is already a fraction: a passive of 0.1, 20 up and
        // 10 down give 1 + 0.1 + 0.2 - 0.1 = 1.2.
        currentSpeed = 1.0f + PassiveValues::AttackSpeedUp() +
                       BuffTotal(*this, AbilityCategory::AttackSpeedUp) / 100.0f -
                       BuffTotal(*this, AbilityCategory::AttackSpeedDown) / 100.0f -
                       BuffTotal(*this, AbilityCategory::CriticalDamageUpProbUpSpeedDown_3) / 100.0f;
        time += kTickSeconds * currentSpeed;
        auto panel = Panel();
        if (panel && panel->AttackSpeedSlider) panel->AttackSpeedSlider->SetValue(time);
        // Stretches the clip over the gauge's fill time: BaseAnimationTime 1, Speed 3 and
        // currentSpeed 1.2 give 1 / 2.5 = 0.4.
        animationSpeed = BaseAnimationTime / (Speed / currentSpeed);
        // The first tick of a round only starts the wind-up clip; the hit can come from the second
        // tick on.
        if (isFirst) {
            isFirst = false;
            if (UnitAnim) {
                UnitAnim->Play(IsAttacked ? "WaitAttack1" : "WaitAttack", 0, 0.0f);
                UnitAnim->SetSpeed(animationSpeed);
            }
        } else if (time < Speed) {
            if (UnitAnim && IsWaitAttack(UnitAnim->GetCurrentStateInfo().Name)) UnitAnim->SetSpeed(animationSpeed);
        } else {
            // Three percents add up to one chance: 10, 15 and 0 give 0.25.
            const float chance = AbilityManager::GetUnitValue(*this, AbilityCategory::CriticalProbabilityUp) / 100.0f +
                                 BuffTotal(*this, AbilityCategory::CriticalDamageUpProbUp_2) / 100.0f +
                                 BuffTotal(*this, AbilityCategory::CriticalDamageUpProbUpSpeedDown_2) / 100.0f;
            IsCriticalHit = plat::Random::Value() <= chance;
            const float miss = BuffTotal(*this, AbilityCategory::AttackAccDown) / 100.0f;
            // The check above 0 keeps a unit without the debuff from missing on a roll of exactly
            // 0.
            const bool isMiss = miss > 0.0f && miss >= plat::Random::Value();
            EnemyCombatant* enemy = nullptr;
            if (IsBossBattle()) {
                if (auto* bosses = Seam<IBossManager>::Find()) enemy = bosses->ActiveBoss.Get();
            } else if (auto* trainers = Seam<ITrainerManager>::Find()) {
                enemy = trainers->ActiveTrainer.Get();
            }
            // Not awaited: the enemy's first step reads IsCriticalHit before it is cleared below.
            if (enemy) {
                if (isMiss)
                    enemy->Miss().Forget();
                else
                    enemy->Damage().Forget();
            }
            // The enemy's call has run up to its first wait by now, so the unit is checked again
            // before its round is reset.
            if (!self) co_return;
            if (panel && panel->AttackSpeedSlider) panel->AttackSpeedSlider->SetValue(0.0f);
            // What the gauge holds beyond Speed is dropped. The reset also happens when no enemy
            // was found.
            time = 0.0f;
            isFirst = true;
            IsVoiceAttack = false;
            IsAttacked = true;
            IsCriticalHit = false;
        }
        // Moves the voice with the clip's speed: with eventTiming 1 it comes at 1.6 for speed 0.4
        // and at 0.5 for speed 1.5.
        if (!IsVoiceAttack && time >= eventTiming + (eventTiming - eventTiming * animationSpeed)) {
            IsVoiceAttack = true;
            if (Sound) Sound->VoiceAttack();
        }
    }

    if (IsBossBattle()) {
        targetTempDamage = DamageCalc::Unit2Boss();
        weaknessState = DamageCalc::CheckWeaknessState(TargetState::UnitToBoss);
    } else {
        targetTempDamage = DamageCalc::Unit2Trainer();
        weaknessState = DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer);
    }
    if (auto panel = Panel(); panel && panel->TargetTempDamageText) {
        panel->TargetTempDamageText->SetText(std::to_string(targetTempDamage));
        panel->TargetTempDamageText->SetColor(PreviewColor(weaknessState));
    }

    // The index moves on only when nothing was removed, since the next buff slides into the freed
    // place. A timed buff with 0.25 left goes on the third tick; buffs of another KeepType are not
    // counted down.
    for (int i = 0; i < Buffs.Count();) {
        const auto buff = Buffs[i];
        if (buff->KeepType == BuffData::kKeepTimed) {
            buff->Time -= kTickSeconds;
            if (buff->Time <= 0.0f) {
                Buffs.RemoveAt(i);
                if (!self) co_return;
                continue;
            }
        }
        ++i;
    }
    co_await BuffIconSet();
}

plat::Task<> UnitController::TargetRateCheck() {
    const WeaknessState state =
        DamageCalc::CheckWeaknessState(IsBossBattle() ? TargetState::UnitToBoss : TargetState::UnitToTrainer);
    const char* sprite = state == WeaknessState::Weak     ? "BattleText_75"
                         : state == WeaknessState::Normal ? "BattleText_100"
                         : state == WeaknessState::Good   ? "BattleText_150"
                                                          : nullptr;
    if (!sprite) co_return;
    auto loaded = co_await AtlasManager::Get(std::string(ConstData::CommonIconAtlas), sprite);
    // The panel is looked up after the load, because it may have gone during the wait.
    if (auto panel = Panel(); panel && panel->RateSprite) panel->RateSprite->SetSprite(loaded);
}

void UnitController::StopAnimation(bool isStop) {
    if (!UnitAnim) return;
    if (isStop) {
        const auto info = UnitAnim->GetCurrentStateInfo();
        // An empty name keeps the one saved before, so the resume below still has a clip to judge
        // by.
        if (!info.Name.empty()) tmpAnimName = info.Name;
        UnitAnim->SetSpeed(0.0f);
    } else {
        UnitAnim->SetSpeed(IsWaitAttack(tmpAnimName) ? animationSpeed : 1.0f);
    }
}
