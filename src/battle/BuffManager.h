#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/BuffData.h"
#include "platform/base/Vector3.h"

class Combatant;
class UnitController;
class ITrainerController;
class IBossController;

// Adds, refreshes, deletes, tests and totals the buffs of every combatant by category. Stateless.
// Every add looks its row up by id: an id without a row throws MasterLookupError and adds nothing.
// A refresh writes the buff back at its place (a replace notification), so the owner's reactions
// to a new buff do not start again.
class BuffManager {
  public:
    using Buff = std::shared_ptr<BuffData>;
    using Position = std::optional<plat::Vector3>;

    // Unit adds; a debuff is weakened by the unit's SuperDeadlyDebuffLessEffective abilities.
    // From the row; a refresh only resets Time.
    static void Add(UnitController& unit, int abilityID);
    // With a given strength; a refresh replaces Value. An instant InstantHeal row heals instead.
    static void Add(UnitController& unit, int abilityID, float value, Position pos = std::nullopt);
    // The same, also storing arg1 in a new buff.
    static void Add(UnitController& unit, int abilityID, float value, float arg1, Position pos = std::nullopt);

    // Trainer and boss adds, without debuff reduction.
    // A refresh adds to Value and keeps Time.
    static void Add(ITrainerController& trainer, int abilityID, float value, Position pos = std::nullopt);
    static void Add(ITrainerController& trainer, int abilityID);
    static void Add(IBossController& unit, int abilityID);
    // A refresh resets Time and raises Value by value, or replaces it; an instant row only plays.
    static void Add(IBossController& boss, int abilityID, float value, bool isValueAddition,
                    Position pos = std::nullopt);

    // Remove the latest-added match, one buff at most.
    static void Del(UnitController& unit, int abilityID);
    static void DelCategory(UnitController& unit, AbilityCategory category);

    static bool CheckBuff(const UnitController& unit, AbilityCategory category);
    // The unit's total by the category's rule; a DamageCutCount query uses one charge of each such buff.
    static float GetUnitValue(UnitController& unit, AbilityCategory category);
    // As GetUnitValue, but uses no charge: for previews of a hit.
    static float PreviewUnitValue(const UnitController& unit, AbilityCategory category);
    static std::vector<Buff> GetUnitValues(const UnitController& unit, AbilityCategory category);
    static float GetEnemyValue(const ITrainerController& trainer, AbilityCategory category);
    static float GetEnemyValue(const IBossController& boss, AbilityCategory category);
    // The active normal enemy's total: only for a category it holds an ability of, and only for AttackUp,
    // DefenceUp, DamageCutTime and AttackSpeedUp.
    static float GetEnemyValue(AbilityCategory category);

    // Nothing calls these.
    static void InstantHeal(UnitController& unit, int value);
    // (sum of Value while the unit beats the trainer, sum of Arg1 while the trainer's hit is Normal).
    static std::pair<float, float> AttributeAttackDamageCutUp(const std::vector<Buff>& list);
    // As above in the directions of the battle type (the boss's in a boss battle); Arg1 also counts
    // while the enemy's hit is Weak.
    static std::pair<float, float> AttributeProbWinDamageUpEtcDown(const std::vector<Buff>& list);
    static float CriticalDamageUpProbUp_2(const std::vector<Buff>& list);
};
