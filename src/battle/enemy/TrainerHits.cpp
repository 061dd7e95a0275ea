/*
 * Settles what strikes and heals do to a monster: HP, the bars and numbers that show it, and the
 * knock-out. A unit's hit runs through Damage without arguments, which takes its base value from
 * DamageCalc, adjusts it by the unit's buffs and ends in the manager's DeadCheck at 0 HP; that in
 * turn awaits Dead on the active monster. Fixed damage and healing change HP directly. HP is
 * mirrored on the monster's own icon and, while it is active, on the panel shared by the team, so
 * both have to be written together.
 */
#include <cmath>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/EnemyEntry.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "battle/enemy/TrainerSound.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/random/Random.h"

namespace {

using C = AbilityCategory;

constexpr plat::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr plat::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kAttributeAttack = "UnitSkill_Enemy_AttributeAttack";

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

// floor(f x damage) when the factor is there; 0 means no such buff.
int Scaled(float f, int damage) {
    // Rounds down: a factor of 1.5 on 25 damage gives 37.5 and so 37. Without the test for 0, a
    // missing buff would wipe out the damage.
    return f > 0.0f ? static_cast<int>(std::floor(f * static_cast<float>(damage))) : damage;
}

plat::Task<> PlayAttributeAttack(plat::Ref<UnitController> unit) {
    plat::Ref<plat::Transform> under;
    if (unit) under = unit->_ActiveUnitTransform;
    auto effect = co_await EnemyEntry::TryEffect(kAttributeAttack, under);
    if (effect) effect->Play();
}

}  // namespace

bool TrainerController::IsActive() const {
    auto manager = TrainerManager::Instance();
    // Compares addresses, so it is also false when there is no manager.
    return manager && manager->ActiveTrainer.Get() == this;
}

plat::Task<> TrainerController::Damage() {
    plat::Ref<TrainerController> self(this);
    PlaySE(9);
    if (Voices) Voices->VoiceDamage();
    int damage = DamageCalc::Unit2Trainer();
    auto units = UnitManager::Instance();
    auto unit = units ? units->ActiveUnit : plat::Ref<UnitController>();
    plat::Color color = kCyan;
    std::optional<float> size;
    // The matchup picks the buffs that apply and the look of the number: red at 7 for an even
    // match, yellow at 10 for an advantage, and cyan without a given size otherwise.
    switch (DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer)) {
        case WeaknessState::Normal:
            if (unit) damage = Scaled(BuffManager::GetUnitValue(*unit, C::AttributeDrawLoseDamageDown), damage);
            color = plat::Color::Red();
            size = 7.0f;
            break;
        case WeaknessState::Good: {
            if (!unit) break;
            // Every draw is taken before the effects load, so the hit is settled at once.
            const bool winUp = BuffManager::CheckBuff(*unit, C::AttackWinDamageUp);
            bool fired = false;
            for (const auto& buff : BuffManager::GetUnitValues(*unit, C::AttributeProbWinDamageUp)) {
                // Each buff draws for itself against its own Arg1, so several can fire on one hit
                // and their gains multiply.
                if (plat::Random::Value() > buff->Arg1) continue;
                // Rounded down after each buff: 101 damage with two buffs of 10 becomes 111 and
                // then 122.
                damage = static_cast<int>(std::floor((1.0f + buff->Value / 100.0f) * static_cast<float>(damage)));
                fired = true;
            }
            damage = Scaled(BuffManager::GetUnitValue(*unit, C::AttributeWinDamageUp), damage);
            color = kYellow;
            size = 10.0f;
            // Started without awaiting, so loading the effect does not hold back the HP change
            // below. With both conditions met the effect plays twice.
            if (winUp) PlayAttributeAttack(unit).Forget();
            if (fired) PlayAttributeAttack(unit).Forget();
            break;
        }
        default:
            if (unit) damage = Scaled(BuffManager::GetUnitValue(*unit, C::AttributeDrawLoseDamageDown), damage);
            break;
    }
    EnemyEntry::ShowFieldNumber(std::to_string(damage), color, size).Forget();
    // Stops at 0, so 30 HP hit for 50 leaves 0, while the number shown and the life steal below
    // still work with the full 50.
    Hp = std::max(0, Hp - damage);
    auto manager = TrainerManager::Instance();
    if (manager) {
        if (manager->battleTrainerUI.HPSlider) manager->battleTrainerUI.HPSlider->SetValue(static_cast<float>(Hp));
        if (manager->battleTrainerUI.CurrentHPText) manager->battleTrainerUI.CurrentHPText->SetText(std::to_string(Hp));
    }
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));

    if (unit) {
        for (const auto& ability : unit->Abilities) {
            if (ability.Category != static_cast<int32_t>(C::PoisionUp)) continue;
            // Value is a percent chance and Arg1 is what gets added on a win. Matching abilities
            // draw separately, so one hit can add more than one buff.
            if (plat::Random::Value() <= ability.Value / 100.0f) BuffManager::Add(*this, ability.Arg1);
        }
        // The value is the chance of healing, not its size: a win returns 5% of the damage rounded
        // down, so 50 damage heals 2 and anything under 20 heals 0.
        const float steal = AbilityManager::GetUnitValue(*unit, C::LifeSteelUp);
        if (plat::Random::Value() <= steal / 100.0f)
            unit->Recover(static_cast<int>(std::floor(static_cast<float>(damage) * 0.05f)));
    }
    // Awaited, so the caller resumes after the knock-out has been handled. A further hit at 0 HP
    // also gets here and is turned away by DeadCheck's own guard.
    if (Hp <= 0 && manager) co_await manager->DeadCheck();
}

plat::Task<> TrainerController::Damage(int damage) {
    // The shared panel belongs to the active monster. For a benched one the number appears at its
    // icon and the panel is left alone, or it would show the wrong monster's HP.
    if (IsActive()) {
        EnemyEntry::ShowFieldNumber(std::to_string(damage), plat::Color::Red(), 7.0f).Forget();
        Hp = std::max(0, Hp - damage);
        if (auto manager = TrainerManager::Instance()) {
            auto& ui = manager->battleTrainerUI;
            if (ui.HPSlider) ui.HPSlider->SetValue(static_cast<float>(Hp));
            if (ui.CurrentHPText) ui.CurrentHPText->SetText(std::to_string(Hp));
        }
    } else {
        EnemyEntry::ShowIconNumber(GetTransform(), std::to_string(damage)).Forget();
        Hp = std::max(0, Hp - damage);
    }
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
    co_return;
}

plat::Task<> TrainerController::Miss() {
    PlaySE(16);
    if (Voices) Voices->VoiceDamage();
    EnemyEntry::ShowFieldNumber("Miss", plat::Color::Gray(), 7.0f).Forget();
    co_return;
}

void TrainerController::Recover(int value) {
    EnemyEntry::ShowIconNumber(GetTransform(), std::to_string(value)).Forget();
    // Capped at the maximum: 90 + 20 with HpMax 100 gives 100, although the number shown is 20.
    Hp = std::min(Hp + value, HpMax);
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (IsActive()) {
        // IsActive has just proved that the manager exists, so it is used here without a further
        // test.
        auto& ui = TrainerManager::Instance()->battleTrainerUI;
        if (ui.CurrentHPText) ui.CurrentHPText->SetText(std::to_string(Hp));
        if (ui.HPSlider) ui.HPSlider->SetValue(static_cast<float>(Hp));
    }
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
}

plat::Task<> TrainerController::Dead() {
    plat::Ref<TrainerController> self(this);
    // Raised before the first wait, so that during the 900 ms below Change already refuses this
    // monster and the switch candidates leave it out.
    IsDead = true;
    if (auto battle = BattleManager::Instance())
        battle->CurrentEnemyCount.SetValue(battle->CurrentEnemyCount.Value() - 1);
    if (TrainerAnim) TrainerAnim->Play("Dead2");
    PlaySE(10);
    if (Voices) Voices->VoiceDead();
    co_await plat::Delay(900);
    if (!self) co_return;
    auto mark = co_await AtlasManager::Get("BattleUnitUIAtlas", "Battle_EHensei_Dead");
    if (!self || !DeadIconImage) co_return;
    // This image also carries the selection mark. ActiveChange hides it on an outgoing monster
    // only if that one still stands, so the knocked-out mark stays.
    DeadIconImage->SetSprite(mark);
    DeadIconImage->SetEnabled(true);
}
