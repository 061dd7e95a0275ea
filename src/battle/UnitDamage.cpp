/*
 * Carries a unit's Hp down and up: direct hits, DotDamage, healing, the low-Hp alarm and death. A
 * hit is computed, scaled by the matchup, shown as a floating number and subtracted; an Hp of 0 is
 * then answered by guts or by UnitManager::DeadCheck, which calls back into Dead on the active
 * unit. A bench unit that falls goes through StandbyDead instead and leaves the battle state
 * alone. Hp is the state these steps share, and the sliders and texts are written again after it
 * changes. The number animations run unawaited beside the steps.
 */
#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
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
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/base/Mathf.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ui/WidgetTweens.h"

namespace {

constexpr plat::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr plat::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
// The pinch line in single precision, widened: exactly 30 % counts.
constexpr double kPinchRate = static_cast<double>(0.3f);

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

bool IsBossBattle() {
    auto battle = BattleManager::Instance();
    return battle && battle->questData && battle->questData->BattleType == static_cast<int32_t>(BattleType::BossBattle);
}

plat::Ref<BattleUnitUI> Panel() {
    auto units = UnitManager::Instance();
    return units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
}

void StopEffect(const plat::Ref<plat::ParticleSystem>& effect) {
    if (effect) effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace

bool UnitController::IsPinch() const {
    // Tests HpMax first, so a unit without a maximum is not in a pinch and nothing is divided by
    // zero. With HpMax 100, Hp 30 is a pinch and Hp 31 is not.
    return HpMax > 0 && static_cast<double>(Hp) / static_cast<double>(HpMax) < kPinchRate;
}

bool UnitController::IsActive() const {
    auto units = UnitManager::Instance();
    return units && units->ActiveUnit.Get() == this;
}

// The status panel belongs to the active unit, so a caller passes false for a bench unit; true
// would write the bench unit's Hp over the active one's.
void UnitController::RefreshHp(bool panel) {
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
    if (!panel) return;
    if (auto ui = Panel()) {
        if (ui->HPSlider) ui->HPSlider->SetValue(static_cast<float>(Hp));
        if (ui->CurrentHPText) ui->CurrentHPText->SetText(std::to_string(Hp));
    }
}

void UnitController::StartPinch() {
    // IsPinchAnim latches the alarm: further hits below the line neither restart the animation nor
    // repeat the sound until EndPinch clears it.
    if (IsPinchAnim || !IsPinch()) return;
    IsPinchAnim = true;
    if (auto units = UnitManager::Instance()) {
        units->PinchAnim();
        if (units->PinchEff) units->PinchEff->Play();
    }
    PlaySE(39);
}

void UnitController::EndPinch() {
    // Needs the new Hp in place, since IsPinch reads it. A bench unit's flag is cleared as well,
    // so that its next drop raises the alarm again, but the shared PinchEff is left running
    // because it then stands for another unit.
    if (!IsPinchAnim || IsPinch()) return;
    if (IsActive())
        if (auto units = UnitManager::Instance()) StopEffect(units->PinchEff);
    IsPinchAnim = false;
}

// Rented from the director's pool, detached to the scene root, risen and returned.
plat::Task<> UnitController::ShowDamage(std::string text, plat::Color color, float size) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->DamagePool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    number->SetColor(color);
    number->SetCharacterSize(size);
    auto t = number->GetTransform();
    // Detached before it is placed: with no parent, the local height that LocalMoveY drives to 4.0
    // is also the world height.
    t->SetParent(plat::Ref<plat::Transform>());
    t->SetPosition({ConstData::BattleUnitDamageTextPos.x, ConstData::BattleUnitDamageTextPos.y, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 4.0f, 1.0f);
    // The number and the battle manager may both be gone after the one-second move, so the number
    // is tested again and the manager is fetched anew before the return to the pool.
    if (!number) co_return;
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->DamagePool.Ret(number);
}

// A bench unit's number: at the target, red, down to the footer; without a target as an active one's.
plat::Task<> UnitController::ShowBenchDamage(std::string text, plat::Ref<plat::Transform> target) {
    if (!target) {
        co_await ShowDamage(std::move(text), plat::Color::Blue(), 7.0f);
        co_return;
    }
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->DamagePool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    number->SetColor(plat::Color::Red());
    number->SetCharacterSize(7.0f);
    auto t = number->GetTransform();
    t->SetParent(plat::Ref<plat::Transform>());
    // The target's position is read once, so the number does not follow a target that moves
    // afterwards.
    t->SetPosition(target->Position());
    co_await plat::Tweens::LocalMoveY(t, -2.15f, 1.0f);
    if (!number) co_return;
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->DamagePool.Ret(number);
}

plat::Task<> UnitController::ShowHeal(int value) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->HealPool.Rent();
    if (!number) co_return;
    number->SetText(std::to_string(value));
    auto t = number->GetTransform();
    // Unlike a damage number, this one hangs on the unit, so the scale, the start and the rise to
    // 150 are all in the unit's local space and have to be set after the parent.
    t->SetParent(GetTransform());
    t->SetLocalScale({100.0f, 100.0f, 1.0f});
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 150.0f, 1.0f);
    if (!number) co_return;
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->HealPool.Ret(number);
}

void UnitController::Damage(float rate, int type, bool isSuperDeadly) {
    DamageSteps(rate, type, isSuperDeadly).Forget();
}

plat::Task<> UnitController::DamageSteps(float rate, int type, bool isSuperDeadly) {
    plat::Ref<UnitController> self(this);
    PlaySE(9);
    if (Sound) Sound->VoiceDamage();
    int d = 0;
    const bool boss = IsBossBattle();
    // Against a boss, type 1 goes without the charge, and any other type has
    // ActiveBoss->netabareAttack added. That sum is made in 64 bits and then clamped: 2147483000
    // plus 1000 ends at 2147483647.
    if (boss && type == 1) {
        d = DamageCalc::Boss2Unit(rate, 1);
    } else if (boss) {
        d = DamageCalc::Boss2Unit(rate, 0);
        // The charge saturates: a lethal hit plus a charge never wraps into a heal.
        if (auto* bosses = Seam<IBossManager>::Find(); bosses && bosses->ActiveBoss)
            d = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(d) + bosses->ActiveBoss->netabareAttack,
                                                     INT32_MIN, INT32_MAX));
    } else {
        d = DamageCalc::Trainer2Unit(rate);
    }
    const WeaknessState w = DamageCalc::CheckWeaknessState(boss ? TargetState::BossToUnit : TargetState::TrainerToUnit);
    plat::Color color = plat::Color::Red();
    float size = 7.0f;
    auto units = UnitManager::Instance();
    // The reductions are looked up on the active unit, and on this unit only when there is no
    // active one.
    auto& target = units && units->ActiveUnit ? *units->ActiveUnit : *this;
    if (w == WeaknessState::Good) {
        const float cut = BuffManager::GetUnitValue(target, AbilityCategory::AttributeLoseDamageDown);
        // The buff value is a factor on the damage, not a share to take off: 0.75 on 50 gives
        // 37.5, floored to 37. A value of 0 or less leaves the damage whole instead of wiping it
        // out.
        if (cut > 0.0f) d = plat::Mathf::FloorToInt(cut * static_cast<float>(d));
        color = kYellow;
        size = 10.0f;
    } else if (w != WeaknessState::Normal) {
        const float cut = BuffManager::GetUnitValue(target, AbilityCategory::AttributeDrawDamageDown);
        if (cut > 0.0f) d = plat::Mathf::FloorToInt(cut * static_cast<float>(d));
        color = kCyan;
        size = 5.5f;
    }
    // The number shows the full damage, not the Hp really lost: a hit of 80 on 50 Hp shows 80
    // while Hp stops at 0.
    ShowDamage(std::to_string(d), color, size).Forget();
    Hp = std::max(0, Hp - d);
    RefreshHp(true);
    if (Hp <= 0) {
        // The party's guts is spent first and holds even against isSuperDeadly, which leaves the
        // unit's own guts for a later hit. The unit's own is passed over, unspent, when
        // isSuperDeadly is set. Either one saves the unit once, at Hp 1.
        if (units && units->IsGuts) {
            units->IsGuts = false;
            Hp = 1;
            RefreshHp(true);
        } else if (!AbilityIsGuts || isSuperDeadly) {
            // DeadCheck plays the death and then queues a successor or ends the battle, so this
            // path returns without raising the pinch alarm for a fallen unit.
            if (units) co_await units->DeadCheck();
            co_return;
        } else {
            AbilityIsGuts = false;
            Hp = 1;
            RefreshHp(true);
        }
    }
    if (self) StartPinch();
}

void UnitController::Miss() {
    PlaySE(16);
    if (Sound) Sound->VoiceDamage();
    ShowDamage("Miss", plat::Color::Red(), 7.0f).Forget();
}

void UnitController::DotDamage(int damage, plat::Ref<plat::Transform> target) {
    DotDamageSteps(damage, std::move(target)).Forget();
}

plat::Task<> UnitController::DotDamageSteps(int damage, plat::Ref<plat::Transform> target) {
    plat::Ref<UnitController> self(this);
    PlaySE(9);
    if (Sound) Sound->VoiceDamage();
    // Neither guts flag is consulted in these branches, so damage that empties Hp kills. An active
    // unit's death goes through DeadCheck, which changes the battle state; a bench unit's does
    // not, and its Hp is kept off the status panel.
    if (IsActive()) {
        ShowDamage(std::to_string(damage), plat::Color::Blue(), 7.0f).Forget();
        Hp = std::max(0, Hp - damage);
        RefreshHp(true);
        if (Hp <= 0) {
            if (auto units = UnitManager::Instance()) co_await units->DeadCheck();
            co_return;
        }
    } else {
        ShowBenchDamage(std::to_string(damage), target).Forget();
        Hp = std::max(0, Hp - damage);
        RefreshHp(false);
        if (Hp <= 0) co_await StandbyDead();
    }
    if (self) StartPinch();
}

void UnitController::Recover(int value) {
    ShowHeal(value).Forget();
    if (RecoveryEffect) RecoveryEffect->Play();
    // Capped at HpMax, while the number shown is the uncapped value: 25 on 90 of 100 Hp shows 25
    // and ends at 100. Nothing here looks at IsDead, so the caller has to leave out the fallen, as
    // UnitManager::Tick does.
    Hp = std::min(Hp + value, HpMax);
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (IsActive())
        if (auto ui = Panel()) {
            if (ui->CurrentHPText) ui->CurrentHPText->SetText(std::to_string(Hp));
            if (ui->HPSlider) ui->HPSlider->SetValue(static_cast<float>(Hp));
        }
    EndPinch();
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
}

void UnitController::Recover() {
    // The ability value is a percentage on top of 1, and Recovery is a share of HpMax. A value of
    // 50 gives 1.5; with Recovery 0.25, HpMax 400 and a passive factor of 1 the heal is 150.
    const float rateUp = AbilityManager::GetUnitValue(*this, AbilityCategory::RecoverRateUp) / 100.0f + 1.0f;
    const float amount = PassiveValues::RecoverUp() * (rateUp * (Recovery * static_cast<float>(HpMax)));
    Recover(plat::Mathf::FloorToInt(amount));
    if (!LifeFrameImage) return;
    auto flash = plat::Tweens::NewSequence();
    flash.Append(plat::Tweens::Color(LifeFrameImage, plat::Color::Green(), 0.2f));
    flash.Append(plat::Tweens::Color(LifeFrameImage, plat::Color::White(), 0.2f));
    flash.Play();
}

plat::Task<> UnitController::Dead() {
    plat::Ref<UnitController> self(this);
    // Set before the first wait, so that code running during the death already sees the unit as
    // fallen; DeadCheck relies on it to pass over this unit when it looks for a successor.
    IsDead = true;
    if (IsParalysis) {
        IsParalysis = false;
        StopAnimation(false);
        if (auto units = UnitManager::Instance(); units && units->ParalysisAnimation) units->ParalysisAnimation->Stop();
    }
    if (IsSkillActive && UnitSkill) UnitSkill->DeadFinish();
    if (UnitAnim) UnitAnim->Play("Dead2");
    PlaySE(10);
    if (Sound) Sound->VoiceDead();
    // DeadCheck awaits this method, so the 900 ms and the sprite loads below also hold back the
    // next unit or the game over.
    co_await plat::Delay(900);
    if (!self) co_return;
    StopEffect(UnitChangeEffect);
    StopEffect(SkillReadyEffect);
    co_await AtlasManager::SetSprite(StateImage, ConstData::BattleUnitUIAtlas, "Battle_UnitIcon_Dead");
    if (!self) co_return;
    if (UnitSkillData)
        co_await AtlasManager::SetSprite(SkillImage, ConstData::SkillIconAtlas, UnitSkillData->IconName + "_Off");
    if (!self) co_return;
    if (SkillImage) SkillImage->SetColor({0.35f, 0.35f, 0.35f, 1.0f});
    // Enabled only after its sprite has been awaited, so the icon does not appear with its former
    // picture.
    if (StateImage) StateImage->SetEnabled(true);
    if (LifeFrameImage) LifeFrameImage->SetColor(plat::Color::Gray());
}

plat::Task<> UnitController::StandbyDead() {
    plat::Ref<UnitController> self(this);
    // The battle carries on during a bench death, so the flag has to be up at once: it keeps the
    // unit out of the bench heal and out of DeadCheck's search.
    IsDead = true;
    if (Sound) Sound->VoiceDead();
    StopEffect(UnitChangeEffect);
    StopEffect(SkillReadyEffect);
    co_await AtlasManager::SetSprite(StateImage, ConstData::BattleUnitUIAtlas, "Battle_UnitIcon_Dead");
    if (!self) co_return;
    if (StateImage) StateImage->SetEnabled(true);
    if (LifeFrameImage) LifeFrameImage->SetColor(plat::Color::Gray());
}

plat::Task<> UnitController::CO_Paralys() {
    plat::Ref<UnitController> self(this);
    IsParalysis = true;
    co_await plat::Delay(2000);
    // Dead may have cleared the flag before the two seconds are over; this write then changes
    // nothing.
    if (self) IsParalysis = false;
}
