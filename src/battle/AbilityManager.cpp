/*
 * Sums ability values of one category for one kind of holder, and stacks buffs on a unit. The
 * side-specific getters find their combatant and hand its rows to Total, which asks the category's
 * rule whether that kind counts before it adds anything up. No total is cached, so a call walks
 * the list again and sees its current rows.
 */
#include "battle/AbilityManager.h"

#include <algorithm>
#include <memory>

#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitController.h"

namespace {

bool IsOf(const ClientAbilityData::Data& row, AbilityCategory category) {
    return row.Category == static_cast<int32_t>(category);
}

}  // namespace

float AbilityManager::Total(std::span<const ClientAbilityData::Data> abilities, AbilityCategory category,
                            AbilityHolder holder) {
    if (!AbilityCategoryRuleOf(category).HasTotal(holder)) return 0.0f;
    float total = 0.0f;
    for (const auto& row : abilities) {
        // Rows of another ActivateType are left out here although CheckAbility finds them. Rows
        // worth 5 and 10 with type 1 and one worth 20 with type 2 give 15.
        if (IsOf(row, category) && row.ActivateType == 1) total += row.Value;
    }
    return total;
}

bool AbilityManager::CheckAbility(const UnitController& unit, AbilityCategory category) {
    return std::any_of(unit.Abilities.begin(), unit.Abilities.end(),
                       [&](const auto& row) { return IsOf(row, category); });
}

float AbilityManager::GetUnitValue(const UnitController& unit, AbilityCategory category) {
    return Total(unit.Abilities, category, AbilityHolder::Unit);
}

float AbilityManager::GetTrainerValue(AbilityCategory category) {
    auto* side = Seam<ITrainerManager>::Find();
    // A side that is found must have its active trainer set, because the rows are read through it
    // at once.
    return side ? Total(side->ActiveTrainer->Abilities, category, AbilityHolder::Trainer) : 0.0f;
}

float AbilityManager::GetBossValue(AbilityCategory category) {
    auto* side = Seam<IBossManager>::Find();
    return side ? Total(side->ActiveBoss->Abilities, category, AbilityHolder::Boss) : 0.0f;
}

float AbilityManager::GetEnemyValue(AbilityCategory category) {
    auto* side = Seam<IEnemyManager>::Find();
    return side && side->ActiveEnemy ? Total(side->ActiveEnemy->Abilities, category, AbilityHolder::Enemy) : 0.0f;
}

void AbilityManager::Add(UnitController& unit, int abilityID) {
    const auto& row = ClientAbilityData::Instance()->Get(abilityID);
    auto& buffs = unit.Buffs;
    // One buff is kept per ability id. Adding a row worth 5 twice leaves a single buff worth 10,
    // whose time is set back to KeepValue rather than lengthened.
    auto existing =
        std::find_if(buffs.begin(), buffs.end(), [&](const auto& buff) { return buff->AbilityID == abilityID; });
    if (existing != buffs.end()) {
        (*existing)->Value += row.Value;
        (*existing)->Time = static_cast<float>(row.KeepValue);
    } else {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = abilityID;
        buff->Value = row.Value;
        buff->Time = static_cast<float>(row.KeepValue);
        buffs.Add(std::move(buff));
    }
    unit.PlayEffect(row).Forget();
}
