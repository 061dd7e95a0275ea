/*
 * Drives a monster's battle clock in steps of 0.1 seconds. Start builds the loop stream and hangs
 * Count1 on it, plus one Poison3Sec handler for each poison buff that is added. For the active
 * monster Count1 fills the attack gauge, lands the attack, tries a reserved switch and writes the
 * panel shared through the manager; after that it runs down the timed buffs, which waiting
 * monsters need too. The change countdowns run on their own delays, apart from the loop.
 */
#include <chrono>
#include <cmath>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "battle/enemy/TrainerManager.h"
#include "battle/enemy/TrainerSound.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/reactive/Reactive.h"

namespace {

using C = AbilityCategory;

class UnitStrike : public ITrainerStrike {
  public:
    void Damage(UnitController& unit, float rate, int type, bool isSuperDeadly) override {
        unit.Damage(rate, type, isSuperDeadly);
    }
    void Miss(UnitController& unit) override { unit.Miss(); }
};

// In any other state the ticks are dropped, so gauge, poison and buff timers pause where they are
// instead of resetting.
bool TickingState(BattleState state) {
    return state == BattleState::Play || state == BattleState::UnitAttack || state == BattleState::EnemyAttack;
}

// The three charge states run at a speed tied to the gauge; StopAnimation needs to tell them apart
// from the rest.
bool IsChargeState(const std::string& name) {
    return name == "WaitAttack" || name == "WaitAttack1" || name == "WaitAttack2";
}

void StopBlow(const plat::Ref<plat::ParticleSystem>& blow) {
    if (blow) blow->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace

// Returns the pointer itself by reference, so an assignment to Strike() swaps the strike for every
// monster. Nothing here owns the assigned object, which has to outlive its use.
ITrainerStrike*& TrainerController::Strike() {
    static UnitStrike unitStrike;
    static ITrainerStrike* current = &unitStrike;
    return current;
}

void TrainerController::Start() {
    plat::Ref<TrainerController> self(this);
    _transform = GetTransform();
    // The filter is part of the stream, so the poison handlers subscribed later pause and stop
    // under the same conditions as Count1.
    loop = plat::Interval(std::chrono::milliseconds(100)).Where([self](const int64_t&) {
        auto battle = BattleManager::Instance();
        return self && battle && TickingState(battle->CurrentState()) && !self->IsDead;
    });
    loop->Subscribe([self](const int64_t&) {
            if (self) self->Count1().Forget();
        })
        .AddTo(this);
    Buffs.ObserveAdd()
        .Subscribe([self](const plat::CollectionAddEvent<Buff>& added) {
            if (!self || !added.Value) return;
            if (added.Value->Category != static_cast<int32_t>(C::PoisonDebuff)) {
                self->BuffIconSet(added.Value).Forget();
                return;
            }
            // The poison clock is one field per monster, so a new poison starts the three-second
            // wait again.
            self->Poison3SecTime = 0.0f;
            // The handler keeps its own handle on the buff: the collection may drop or move the entry.
            Buff poison = added.Value;
            self->loop
                ->Subscribe([self, poison](const int64_t&) {
                    if (self) self->Poison3Sec(static_cast<int>(poison->Value));
                })
                .AddTo(self.Get());
            self->BuffIconSet(added.Value).Forget();
        })
        .AddTo(this);
    // Count1 only removes an expired buff from the list; this handler then takes its icon away.
    Buffs.ObserveRemove()
        .Subscribe([self](const plat::CollectionRemoveEvent<Buff>& removed) {
            if (self && removed.Value) self->BuffIconDel(removed.Value).Forget();
        })
        .AddTo(this);
    Buffs.ObserveReplace()
        .Subscribe([](const plat::CollectionReplaceEvent<Buff>&) { plat::log::Info("Bugg Replace"); })
        .AddTo(this);
}

void TrainerController::PlayCharge(const char* state) {
    if (!TrainerAnim) return;
    if (auto* s = TrainerAnim->GetState(state)) {
        s->SetNormalizedTime(0.0f);
        s->SetSpeed(animationSpeed);
    }
    TrainerAnim->Play(state);
}

// One step of 0.1 seconds. A return after a queued switch ends the whole step, buff timers
// included.
plat::Task<> TrainerController::Count1() {
    plat::Ref<TrainerController> self(this);
    auto manager = TrainerManager::Instance();
    auto units = UnitManager::Instance();
    // A monster that is waiting or has not appeared yet skips straight to the buff timers.
    const bool active = manager && manager->ActiveTrainer.Get() == this && IsAppear;
    if (active && units && units->ActiveUnit) {
        BattleTrainerUI& ui = manager->battleTrainerUI;
        if (manager->IsTimeStart) {
            ++manager->ChangeTimeWeakness;
            if (manager->StageTimeChangeAI()) {
                manager->ChangeTimeWeakness = 0;
                co_return;
            }
        }
        // Counts ticks, not seconds, and only while no switch is reserved. The reservation is not
        // carried out here but after the next attack, so a charge is never cut short by it.
        if (!IsChangeReserve && EnemyAI) {
            ++localChangeAITime;
            if (EnemyAI->TimeChangeEnemyAI(localChangeAITime)) IsChangeReserve = true;
        }
        co_await TargetRateCheck();

        const float up = BuffManager::GetEnemyValue(*this, C::AttackSpeedUp);
        const float down = BuffManager::GetEnemyValue(*this, C::AttackSpeedDown);
        // The buffs are percentages: 30 up and 10 down give 1.2, so the gauge gains 0.12 in a step
        // instead of 0.1.
        currentSpeed = 1.0f + up / 100.0f - down / 100.0f;
        time += currentSpeed * 0.1f;
        if (ui.AttackSpeedSlider) ui.AttackSpeedSlider->SetValue(time);
        // Fits the charge animation to the time the gauge needs. With Speed 6 and currentSpeed 1.2
        // the charge lasts 5 seconds, so a BaseAnimationTime of 2.5 plays at 0.5.
        animationSpeed = BaseAnimationTime / (Speed / currentSpeed);

        // The first step of a charge sets gauge image, animation, effect and voice from
        // SkillCheck. That was normally drawn right after the previous attack; IsChangeFirst asks
        // for a fresh draw.
        if (isFirst) {
            if (IsChangeFirst && EnemyAI) SkillCheck = EnemyAI->AttackSkillCheck();
            IsChangeFirst = false;
            isFirst = false;
            // No special gives 1, a special of exactly 1.25 gives 2 and any other special gives 3.
            // The exact comparison works because a float holds 1.25 without rounding.
            const int kind = !SkillCheck.first ? 1 : SkillCheck.second == 1.25f ? 2 : 3;
            co_await manager->ChangeFillImage(kind);
            if (kind == 1) {
                PlayCharge("WaitAttack");
            } else if (kind == 2) {
                PlayCharge("WaitAttack1");
                if (DeathBlow1) DeathBlow1->Play();
                if (Voices) Voices->VoiceCriticalWait15();
            } else {
                PlayCharge("WaitAttack2");
                if (DeathBlow2) DeathBlow2->Play();
                if (Voices) Voices->VoiceCriticalWait20();
            }
        } else if (time < Speed) {
            // Speed buffs can come or go during a charge, so the running animation is adjusted on
            // each step.
            if (TrainerAnim) {
                for (const char* state : {"WaitAttack", "WaitAttack1", "WaitAttack2"}) {
                    if (!TrainerAnim->IsPlaying(state)) continue;
                    TrainerAnim->GetState(state)->SetSpeed(animationSpeed);
                    break;
                }
            }
        } else {
            UnitController& unit = *units->ActiveUnit;
            const float avoid = AbilityManager::GetUnitValue(unit, C::AvoidUp) / 100.0f;
            const float deadly = AbilityManager::GetUnitValue(unit, C::DeadlyAvoid) / 100.0f;
            const float accuracy = BuffManager::GetEnemyValue(*this, C::AttackAccDown) / 100.0f;
            // Without this test a roll of exactly 0 would pass the comparisons below and miss
            // although no chance is set.
            if (avoid > 0.0f || deadly > 0.0f || accuracy > 0.0f) {
                const float r = plat::Random::Value();
                // One roll serves all three chances, so they do not add up and the largest
                // decides: 0.2 avoidance with 0.1 accuracy loss misses up to 0.2, not 0.3.
                if (r <= deadly || r <= avoid || r <= accuracy) {
                    Strike()->Miss(unit);
                } else {
                    Strike()->Damage(unit, SkillCheck.second, 0, false);
                    plat::log::Info("Enemy攻撃1！");
                }
            } else {
                Strike()->Damage(unit, SkillCheck.second, 0, false);
                plat::log::Info("Enemy攻撃2！");
            }
            // The gauge restarts from zero; whatever it had gained beyond Speed is dropped.
            time = 0.0f;
            isFirst = true;
            IsVoiceAttack = false;
            if (ui.AttackSpeedSlider) ui.AttackSpeedSlider->SetValue(0.0f);
            StopBlow(DeathBlow1);
            StopBlow(DeathBlow2);
            co_await manager->ChangeFillImage(1);
            AttackCategory = EnemyAttackCategory::NormalAttack;
            // Draws the next attack only now, since the strike above still needed the old
            // multiplier. The preview further down already shows the new one.
            if (EnemyAI) SkillCheck = EnemyAI->AttackSkillCheck();
            if (IsChangeReserve) {
                // If the switch is queued, the tick count restarts and the step ends. If it is
                // refused, the reservation is dropped but the count is kept, so the AI is asked
                // again on the next step with a higher number.
                if (EnemyAI && EnemyAI->TimeChangeEnemy()) {
                    localChangeAITime = 0;
                    co_return;
                }
                IsChangeReserve = false;
            }
        }

        // A faster animation brings the cry forward: with eventTiming 4 it is due at 4 for speed
        // 1, at 2 for speed 1.5 and at 6 for speed 0.5. The flag limits it to one cry per charge.
        if (!IsVoiceAttack && time >= eventTiming + (eventTiming - eventTiming * animationSpeed)) {
            IsVoiceAttack = true;
            if (Voices) {
                if (!SkillCheck.first)
                    Voices->VoiceAttack();
                else if (SkillCheck.second == 1.25f)
                    Voices->VoiceCritical15();
                else
                    Voices->VoiceCritical20();
            }
        }

        // Worked out anew on each step, because buffs and the active unit can change between two
        // attacks.
        targetTempDamage = DamageCalc::Trainer2UnitPreview(SkillCheck.second);
        weaknessState = DamageCalc::CheckWeaknessState(TargetState::TrainerToUnit);
        if (ui.TargetTempDamageText) {
            ui.TargetTempDamageText->SetText(std::to_string(targetTempDamage));
            // Blue for a weak matchup, amber for a normal one, red for the rest.
            ui.TargetTempDamageText->SetColor(
                weaknessState == WeaknessState::Weak     ? plat::Color{0.196f, 0.431f, 1.0f, 1.0f}
                : weaknessState == WeaknessState::Normal ? plat::Color{1.0f, 0.784f, 0.196f, 1.0f}
                                                         : plat::Color{1.0f, 0.117f, 0.215f, 1.0f});
        }
    }

    // Buff timers run for every monster, active or waiting.
    for (int i = 0; i < Buffs.Count(); ++i) {
        // The copied handle keeps the buff alive through the await, even if the list drops it
        // meanwhile.
        Buff buff = Buffs[i];
        if (!buff || buff->KeepType != BuffData::kKeepTimed) continue;
        buff->Time -= 0.1f;
        co_await BuffIconReplace(buff, false);
        if (!self) co_return;
        // The list may have changed during the await. If this index now holds another buff,
        // nothing is removed, or the wrong one would go.
        if (i >= Buffs.Count() || Buffs[i] != buff) continue;
        if (buff->Time <= 0.0f) {
            Buffs.RemoveAt(i);
            // Removal moves the next buff into this index; stepping back gives it its tick too.
            --i;
        }
    }
}

// Swaps the rate label only when the matchup differs from the last one shown, which spares an
// atlas request on every tick.
plat::Task<> TrainerController::TargetRateCheck() {
    const WeaknessState state = DamageCalc::CheckWeaknessState(TargetState::TrainerToUnit);
    if (state == CheckRateState) co_return;
    const char* sprite = state == WeaknessState::Weak     ? "BattleText_75"
                         : state == WeaknessState::Normal ? "BattleText_100"
                         : state == WeaknessState::Good   ? "BattleText_150"
                                                          : nullptr;
    if (!sprite) co_return;
    // Stored before the await, so a tick that arrives during the load does not request the same
    // sprite again.
    CheckRateState = state;
    auto got = co_await AtlasManager::Get("CommonIconAtlas", sprite);
    auto manager = TrainerManager::Instance();
    if (!manager || !manager->battleTrainerUI.RateSprite) co_return;
    manager->battleTrainerUI.RateSprite->SetSprite(got);
    manager->battleTrainerUI.RateSprite->SetEnabled(true);
}

void TrainerController::Poison3Sec(int value) {
    Poison3SecTime += 0.1f;
    if (Poison3SecTime < 3.0f) return;
    Poison3SecTime = 0.0f;
    // The value is a percentage of the current HP, rounded down: 5 takes 11 from 230 HP, and
    // nothing from 19. The damage therefore shrinks as the HP falls.
    const int damage = static_cast<int>(std::floor(static_cast<float>(value) / 100.0f * static_cast<float>(Hp)));
    // Fixed damage: no knock-out check, the next normal hit runs it.
    Damage(damage).Forget();
}

void TrainerController::ChangeStartCountDown() {
    StartCountDown().Forget();
}

// Only lifts IsChangeWait, one frame and five seconds after the call; unlike LockCountDown it does
// not set the flag.
plat::Task<> TrainerController::StartCountDown() {
    plat::Ref<TrainerController> self(this);
    co_await plat::NextFrame();
    co_await plat::Delay(5000);
    // The monster may be destroyed during the wait, hence the test before the write.
    if (self) self->IsChangeWait = false;
}

void TrainerController::ChangeCountDown() {
    LockCountDown().Forget();
}

// Blocks at once and lifts the block after a frame and two seconds.
plat::Task<> TrainerController::LockCountDown() {
    plat::Ref<TrainerController> self(this);
    IsChangeWait = true;
    co_await plat::NextFrame();
    co_await plat::Delay(1000);
    co_await plat::Delay(1000);
    if (self) self->IsChangeWait = false;
}

// Freezing sets the speed to zero instead of stopping the clip, so it keeps its position and can
// go on from there. The name is remembered for the resume call.
void TrainerController::StopAnimation(bool isStop) {
    if (!TrainerAnim) return;
    if (isStop) {
        for (const std::string& name : TrainerAnim->PlayingStates()) {
            tmpAnimName = name;
            TrainerAnim->GetState(name)->SetSpeed(0.0f);
        }
        return;
    }
    // Nothing was frozen: nothing to resume.
    if (tmpAnimName.empty()) return;
    // A charge state resumes at the gauge's speed; plain 1 would put it out of step with the
    // attack.
    if (auto* state = TrainerAnim->GetState(tmpAnimName))
        state->SetSpeed(IsChargeState(tmpAnimName) ? animationSpeed : 1.0f);
}
