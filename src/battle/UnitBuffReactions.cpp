/*
 * Carries out what certain buffs do to a unit for as long as they last. OnBuffAdded starts a
 * periodic step, an aura, a lower HP limit or paralysis, and OnBuffRemoved ends it under the same
 * category. The periodic steps share time counters that OnBuffAdded sets to zero, and run under
 * subscriptions that OnBuffRemoved disposes. Both handlers finish by redrawing the icons, also for
 * categories without a case of their own.
 */
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/BattleUnitUI.h"
#include "battle/BuffManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "platform/base/Mathf.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

plat::Ref<BattleUnitUI> Panel() {
    auto units = UnitManager::Instance();
    return units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
}

// Clearing also takes away particles already on screen, so a stopped aura doesn't linger beside
// the new one.
void StopEffect(const plat::Ref<plat::ParticleSystem>& effect) {
    if (effect) effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace

// Each call counts as 0.1 s, so about thirty calls lead to one heal, a share of HpMax rounded
// down. With a value of 5 and an HpMax of 1230 the share is 61.5 and the heal 61.
void UnitController::Regeneration3Sec(int value) {
    Regenerate3SecTime += 0.1f;
    if (Regenerate3SecTime < 3.0f) return;
    Regenerate3SecTime = 0.0f;
    Recover(plat::Mathf::FloorToInt(static_cast<float>(value) / 100.0f * static_cast<float>(HpMax)));
}

void UnitController::Stress1Sec(int value) {
    Stress1SecTime += 0.1f;
    // Stress belongs to the active unit only; a unit found on the bench has the category deleted.
    if (!IsActive()) BuffManager::DelCategory(*this, AbilityCategory::StressDebuff);
    if (Stress1SecTime < 1.0f) return;
    Stress1SecTime = 0.0f;
    // The share is taken from the current Hp, not HpMax, so the damage shrinks as Hp falls. A
    // value of 25 takes 50 at 200 Hp, 37 at 150 and 0 at 3, because the result is rounded down.
    const float share = static_cast<float>(value) / 100.0f * static_cast<float>(Hp);
    plat::log::Info(fmt::format("StressValue : {}", value));
    plat::log::Info("StressValueHp : " + plat::format::G(share));
    DotDamage(plat::Mathf::FloorToInt(share), plat::Ref<plat::Transform>());
}

void UnitController::OnBuffAdded(const Buff& buff) {
    plat::Ref<UnitController> self(this);
    switch (static_cast<AbilityCategory>(buff->Category)) {
        case AbilityCategory::Regeneration3Sec: {
            Regenerate3SecTime = 0.0f;
            // The step keeps the value the buff had when it was added, with its fraction cut off.
            const int value = static_cast<int>(buff->Value);
            Regenerate3SecDispose = TickWith([self, value] { self->Regeneration3Sec(value); });
            break;
        }
        case AbilityCategory::CriticalDamageUpProbUp_1:
            // Gold and red auras belong to rival buff sets, so the arriving set stops the other's
            // aura before starting its own.
            if (BuffManager::CheckBuff(*this, AbilityCategory::CriticalDamageUpProbUpSpeedDown_1)) {
                BuffManager::DelCategory(*this, AbilityCategory::CriticalDamageUpProbUpSpeedDown_2);
                BuffManager::DelCategory(*this, AbilityCategory::CriticalDamageUpProbUpSpeedDown_3);
                StopEffect(RedAura);
            }
            if (GoldAura) GoldAura->Play();
            break;
        case AbilityCategory::CriticalDamageUpProbUpSpeedDown_1:
            if (BuffManager::CheckBuff(*this, AbilityCategory::CriticalDamageUpProbUp_1)) {
                BuffManager::DelCategory(*this, AbilityCategory::CriticalDamageUpProbUp_2);
                StopEffect(GoldAura);
            }
            if (RedAura) RedAura->Play();
            break;
        case AbilityCategory::StressDebuff: {
            Stress1SecTime = 0.0f;
            const int value = static_cast<int>(buff->Value);
            Stress1SecDispose = TickWith([self, value] { self->Stress1Sec(value); });
            break;
        }
        case AbilityCategory::MaxHpDown: {
            const float down = BuffManager::GetUnitValue(*this, AbilityCategory::MaxHpDown);
            // Starting from DefaultHp, not the current HpMax, keeps repeated reductions from
            // compounding. With a DefaultHp of 1000 and a value of 25, HpMax becomes 750: an Hp of
            // 900 is cut to 750, while 600 stays.
            HpMax = DefaultHp - plat::Mathf::FloorToInt(down / 100.0f * static_cast<float>(DefaultHp));
            const bool cut = Hp > HpMax;
            Hp = std::min(Hp, HpMax);
            if (HpSlider) {
                HpSlider->SetMaxValue(static_cast<float>(HpMax));
                HpSlider->SetValue(static_cast<float>(Hp));
            }
            if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
            // Only the active unit may write to the shared panel, and its current HP changes there
            // only if the new limit cut it.
            if (auto ui = Panel(); ui && IsActive()) {
                if (ui->MaxHPText) ui->MaxHPText->SetText(std::to_string(HpMax));
                if (ui->HPSlider) {
                    ui->HPSlider->SetMinValue(0.0f);
                    ui->HPSlider->SetMaxValue(static_cast<float>(HpMax));
                    if (cut) ui->HPSlider->SetValue(static_cast<float>(Hp));
                }
                if (cut && ui->CurrentHPText) ui->CurrentHPText->SetText(std::to_string(Hp));
            }
            break;
        }
        case AbilityCategory::Paralysis:
            // While this is set on the active unit, TappedHandle refuses taps for the whole party.
            IsParalysis = true;
            StopAnimation(true);
            if (auto units = UnitManager::Instance(); units && units->ParalysisAnimation)
                units->ParalysisAnimation->Play("Paralysis");
            break;
        default:
            break;
    }
    BuffIconSet().Forget();
}

void UnitController::OnBuffRemoved(const Buff& buff) {
    switch (static_cast<AbilityCategory>(buff->Category)) {
        case AbilityCategory::Regeneration3Sec:
            Regenerate3SecDispose.Dispose();
            break;
        case AbilityCategory::CriticalDamageUpProbUp_1:
            StopEffect(GoldAura);
            break;
        case AbilityCategory::CriticalDamageUpProbUpSpeedDown_1:
            StopEffect(RedAura);
            break;
        case AbilityCategory::StressDebuff:
            Stress1SecDispose.Dispose();
            break;
        case AbilityCategory::MaxHpDown:
            // Only the limit comes back. A unit cut to 750 Hp stays at 750 of 1000 until something
            // heals it.
            HpMax = DefaultHp;
            if (HpSlider) {
                HpSlider->SetMaxValue(static_cast<float>(HpMax));
                HpSlider->SetValue(static_cast<float>(Hp));
            }
            if (auto ui = Panel(); ui && IsActive()) {
                if (ui->MaxHPText) ui->MaxHPText->SetText(std::to_string(HpMax));
                if (ui->CurrentHPText) ui->CurrentHPText->SetText(std::to_string(Hp));
                if (ui->HPSlider) {
                    ui->HPSlider->SetMinValue(0.0f);
                    ui->HPSlider->SetMaxValue(static_cast<float>(HpMax));
                    ui->HPSlider->SetValue(static_cast<float>(Hp));
                }
            }
            break;
        case AbilityCategory::Paralysis:
            IsParalysis = false;
            StopAnimation(false);
            if (auto units = UnitManager::Instance(); units && units->ParalysisAnimation)
                units->ParalysisAnimation->Stop();
            break;
        default:
            break;
    }
    BuffIconSet().Forget();
}
