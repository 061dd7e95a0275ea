#pragma once

#include <span>

#include "battle/AbilityCategory.h"
#include "data/master/ClientAbilityData.h"

class UnitController;

// Answers whether a unit has an ability of a category and totals a combatant's abilities of one
// category. Stateless.
class AbilityManager {
  public:
    // The total over ability rows of one holder: 0 when the category has no rule for the holder,
    // else the Value of the rows with ActivateType 1, summed in list order.
    static float Total(std::span<const ClientAbilityData::Data> abilities, AbilityCategory category,
                       AbilityHolder holder);

    // Any row of the category, whatever its ActivateType.
    static bool CheckAbility(const UnitController& unit, AbilityCategory category);
    static float GetUnitValue(const UnitController& unit, AbilityCategory category);
    // The active trainer's or boss's total; 0 when that side is not there.
    static float GetTrainerValue(AbilityCategory category);
    static float GetBossValue(AbilityCategory category);
    // The active normal enemy's total; 0 when that road is not there.
    static float GetEnemyValue(AbilityCategory category);

    // Adds the row's Value to the unit's buff of that id and resets its time, or appends a bare buff,
    // then plays the row's effect. Nothing calls it; an id without a row throws MasterLookupError.
    static void Add(UnitController& unit, int abilityID);
};
