/*
 * Turns ability rows into buffs held in each combatant's collection and reads totals back out of
 * it. An add looks up the row, then heals, refreshes the first buff with the same ability id or
 * appends a new one, and last starts the effect without waiting for it. For units, trainers and
 * bosses a total gathers one category's values in collection order and combines them by the rule
 * the category has for that side. Reading a unit's count-limited cuts also changes them, so that
 * query is not a plain read.
 */
#include "battle/BuffManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BuffTotalRule.h"
#include "battle/DamageCalc.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitController.h"
#include "data/master/ClientAbilityData.h"

namespace {

using Row = ClientAbilityData::Data;
using Buffs = plat::ReactiveCollection<BuffManager::Buff>;
using C = AbilityCategory;

// The BuffType that marks a row as a debuff; only the unit adds compare against it, to apply the
// unit's resistance.
constexpr int kDebuff = 2;

const Row& RowOf(int abilityID) {
    return ClientAbilityData::Instance()->Get(abilityID);
}

bool IsOf(const BuffData& buff, AbilityCategory category) {
    return buff.Category == static_cast<int32_t>(category);
}
bool IsInstantHeal(const Row& row) {
    return row.IsInstance && row.Category == static_cast<int32_t>(C::InstantHeal);
}

// The first buff made by the ability, in collection order; -1 when none.
int FindExisting(const Buffs& buffs, int abilityID) {
    for (int i = 0; i < buffs.Count(); ++i) {
        if (buffs[i]->AbilityID == abilityID) return i;
    }
    return -1;
}

// Writes the refreshed buff back at its place: a replace notification, not an add.
void WriteBack(Buffs& buffs, int index) {
    // Sets the same handle again. Edits made through the pointer are invisible to the collection,
    // so without this call its observers would not learn of a refresh.
    buffs.Set(index, buffs[index]);
}

// The caller picks the strength and the charges, while the time comes from the row's KeepValue.
// Arg1 to Arg4 stay 0 unless the caller fills them before adding the buff.
BuffManager::Buff NewBuff(const Row& row, float value, int32_t count) {
    auto buff = std::make_shared<BuffData>();
    buff->AbilityID = row.AbilityID;
    buff->Category = row.Category;
    buff->Value = value;
    buff->KeepType = row.KeepType;
    buff->Time = static_cast<float>(row.KeepValue);
    buff->Count = count;
    return buff;
}

// Instant heals truncate toward zero; a heal beyond the int range saturates rather than overflow.
int TruncToInt(float f) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(f)) return 0;
    float t = std::trunc(f);
    // The bound is 2^31 because a float cannot hold 2147483647 exactly; from 2^31 upwards the cast
    // would overflow.
    if (t >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (t <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// The percentage is taken of HpMax, not of the current Hp: 25 percent of 1999 is 499.75, which
// heals 499.
void HealPercent(Combatant& owner, float percent) {
    owner.Recover(TruncToInt(percent / 100.0f * static_cast<float>(owner.HpMax)));
}

// A percentage totalled from the unit's passive abilities, not from its active buffs.
float DebuffResistance(const UnitController& unit) {
    return AbilityManager::GetUnitValue(unit, C::SuperDeadlyDebuffLessEffective);
}

// Shared body of the two unit adds that carry a strength. An instant row never enters the
// collection, and a refresh leaves the Arg1 of the existing buff as it was, even when arg1 is
// given.
void AddUnitValue(UnitController& unit, int abilityID, float value, std::optional<float> arg1,
                  BuffManager::Position pos) {
    const Row& row = RowOf(abilityID);
    float resistance = DebuffResistance(unit);
    if (row.IsInstance) {
        if (row.Category == static_cast<int32_t>(C::InstantHeal)) HealPercent(unit, value);
    } else {
        // Dividing by -100 makes the added term a reduction: strength 50 with resistance 20 gives
        // 50 + 1000 / -100 = 40. The reduced value is used for a refresh as well as for a new
        // buff.
        if (row.BuffType == kDebuff) value = value + (resistance * value) / -100.0f;
        int index = FindExisting(unit.Buffs, abilityID);
        if (index >= 0) {
            unit.Buffs[index]->Value = value;
            unit.Buffs[index]->Time = static_cast<float>(row.KeepValue);
            WriteBack(unit.Buffs, index);
        } else {
            auto buff = NewBuff(row, value, 0);
            // Filled before the add, because the unit reacts to the add and should find the buff
            // complete.
            if (arg1) buff->Arg1 = *arg1;
            unit.Buffs.Add(std::move(buff));
        }
    }
    unit.PlayEffect(row, pos).Forget();
}

// The trainer's and boss's adds from the row alone.
void AddEnemyFromRow(Combatant& owner, int abilityID) {
    const Row& row = RowOf(abilityID);
    if (IsInstantHeal(row)) {
        HealPercent(owner, row.Value);
    } else if (int index = FindExisting(owner.Buffs, abilityID); index >= 0) {
        // Only the time starts over; the strength and the remaining charges stay as they are.
        owner.Buffs[index]->Time = static_cast<float>(row.KeepValue);
        WriteBack(owner.Buffs, index);
    } else {
        owner.Buffs.Add(NewBuff(row, row.Value, row.KeepValue));
    }
    // Reached from every branch, so a heal and a refresh show the effect too. Forget lets the add
    // return while the effect is still running.
    owner.PlayEffect(row).Forget();
}

// Searches from the end and returns right after the removal, so the shifted indices are not used
// again. Without a match the collection stays untouched.
template <class Match>
void DelLast(Buffs& buffs, Match match) {
    for (int i = buffs.Count() - 1; i >= 0; --i) {
        if (match(*buffs[i])) return buffs.RemoveAt(i);
    }
}

// Keeps collection order, which matters to the rules that take only the last value.
std::vector<float> ValuesOf(const Buffs& buffs, AbilityCategory category) {
    std::vector<float> values;
    for (const auto& buff : buffs) {
        if (IsOf(*buff, category)) values.push_back(buff->Value);
    }
    return values;
}

// Each count-limited cut counted uses one charge and goes when its count reaches exactly 0; one
// that starts at 0 or below only goes further down.
float SumUsingCharges(Buffs& buffs, AbilityCategory category) {
    float total = 0.0f;
    for (int i = 0; i < buffs.Count();) {
        // Holds its own handle, since the value is still read after RemoveAt may have dropped the
        // collection's one.
        BuffManager::Buff buff = buffs[i];
        if (!IsOf(*buff, category)) {
            ++i;
            continue;
        }
        // Buffs of 30 with 2 charges and 20 with 1 charge total 50; the first stays with 1 charge
        // and the second is removed. A count that merely drops is not written back, so only the
        // removal notifies observers.
        buff->Count -= 1;
        if (buff->Count == 0) {
            // The next buff slides into this index, so i must not advance here or that buff would
            // be skipped.
            buffs.RemoveAt(i);
        } else {
            ++i;
        }
        total += buff->Value;
    }
    return total;
}

// A category outside the enemy rules gives 0 even when such buffs are held. No charges are used on
// this side.
float EnemyTotal(const Combatant& owner, AbilityCategory category) {
    return CombineBuffValues(EnemyBuffTotalRule(category), ValuesOf(owner.Buffs, category));
}

}  // namespace

void BuffManager::Add(UnitController& unit, int abilityID) {
    const Row& row = RowOf(abilityID);
    float resistance = DebuffResistance(unit);
    if (int index = FindExisting(unit.Buffs, abilityID); index >= 0) {
        unit.Buffs[index]->Time = static_cast<float>(row.KeepValue);
        WriteBack(unit.Buffs, index);
    } else {
        // A debuff of 40 against a resistance of 25 is stored as 40 - 1000 / 100 = 30. The
        // reduction is fixed when the buff is created; a later refresh does not compute it again.
        float value = row.BuffType == kDebuff ? row.Value - (row.Value * resistance) / 100.0f : row.Value;
        // KeepValue fills both Time and Count: a row with 3 starts with 3 seconds and 3 charges,
        // and the buff's category and KeepType decide which one matters.
        auto buff = NewBuff(row, value, row.KeepValue);
        buff->Arg1 = static_cast<float>(row.Arg1);
        unit.Buffs.Add(std::move(buff));
    }
    unit.PlayEffect(row).Forget();
}

void BuffManager::Add(UnitController& unit, int abilityID, float value, Position pos) {
    AddUnitValue(unit, abilityID, value, std::nullopt, pos);
}

void BuffManager::Add(UnitController& unit, int abilityID, float value, float arg1, Position pos) {
    AddUnitValue(unit, abilityID, value, arg1, pos);
}

void BuffManager::Add(ITrainerController& trainer, int abilityID, float value, Position pos) {
    const Row& row = RowOf(abilityID);
    if (row.IsInstance) {
        if (row.Category == static_cast<int32_t>(C::InstantHeal)) HealPercent(trainer, value);
    } else if (int index = FindExisting(trainer.Buffs, abilityID); index >= 0) {
        // Strength accumulates here: adding 10 and then 15 leaves one buff of 25.
        trainer.Buffs[index]->Value += value;
        WriteBack(trainer.Buffs, index);
    } else {
        trainer.Buffs.Add(NewBuff(row, value, 0));
    }
    trainer.PlayEffect(row, pos).Forget();
}

void BuffManager::Add(ITrainerController& trainer, int abilityID) {
    AddEnemyFromRow(trainer, abilityID);
}

void BuffManager::Add(IBossController& unit, int abilityID) {
    AddEnemyFromRow(unit, abilityID);
}

void BuffManager::Add(IBossController& boss, int abilityID, float value, bool isValueAddition, Position pos) {
    const Row& row = RowOf(abilityID);
    if (!row.IsInstance) {
        if (int index = FindExisting(boss.Buffs, abilityID); index >= 0) {
            BuffData& buff = *boss.Buffs[index];
            buff.Time = static_cast<float>(row.KeepValue);
            // With 10 stored and 5 given, the buff becomes 15 in addition mode and 5 otherwise.
            buff.Value = isValueAddition ? buff.Value + value : value;
            WriteBack(boss.Buffs, index);
        } else {
            boss.Buffs.Add(NewBuff(row, value, row.KeepValue));
        }
    }
    boss.PlayEffect(row, pos).Forget();
}

void BuffManager::Del(UnitController& unit, int abilityID) {
    DelLast(unit.Buffs, [&](const BuffData& buff) { return buff.AbilityID == abilityID; });
}

void BuffManager::DelCategory(UnitController& unit, AbilityCategory category) {
    DelLast(unit.Buffs, [&](const BuffData& buff) { return IsOf(buff, category); });
}

bool BuffManager::CheckBuff(const UnitController& unit, AbilityCategory category) {
    for (const auto& buff : unit.Buffs) {
        if (IsOf(*buff, category)) return true;
    }
    return false;
}

float BuffManager::GetUnitValue(UnitController& unit, AbilityCategory category) {
    BuffTotalRule rule = UnitBuffTotalRule(category);
    // Must be asked once per hit that counts, because a second query would use a second charge.
    if (rule == BuffTotalRule::SumUsingCharges) return SumUsingCharges(unit.Buffs, category);
    return CombineBuffValues(rule, ValuesOf(unit.Buffs, category));
}

float BuffManager::PreviewUnitValue(const UnitController& unit, AbilityCategory category) {
    // Works without touching Count because CombineBuffValues treats SumUsingCharges as a plain
    // sum, so the result equals what GetUnitValue would return next.
    return CombineBuffValues(UnitBuffTotalRule(category), ValuesOf(unit.Buffs, category));
}

// Returns the shared handles, not copies: a change made through one reaches the unit's own buff.
std::vector<BuffManager::Buff> BuffManager::GetUnitValues(const UnitController& unit, AbilityCategory category) {
    std::vector<Buff> found;
    for (const auto& buff : unit.Buffs) {
        if (IsOf(*buff, category)) found.push_back(buff);
    }
    return found;
}

float BuffManager::GetEnemyValue(const ITrainerController& trainer, AbilityCategory category) {
    return EnemyTotal(trainer, category);
}

float BuffManager::GetEnemyValue(const IBossController& boss, AbilityCategory category) {
    return EnemyTotal(boss, category);
}

float BuffManager::GetEnemyValue(AbilityCategory category) {
    auto* side = Seam<IEnemyManager>::Find();
    if (!side || !side->ActiveEnemy) return 0.0f;
    const auto& enemy = *side->ActiveEnemy;
    // The enemy's abilities act as a gate: an AttackUp buff of 20 counts as 0 unless the enemy
    // also has an AttackUp ability.
    const bool holds = std::any_of(enemy.Abilities.begin(), enemy.Abilities.end(),
                                   [&](const auto& row) { return row.Category == static_cast<int32_t>(category); });
    if (!holds) return 0.0f;
    switch (category) {
        case AbilityCategory::AttackUp:
        case AbilityCategory::DefenceUp:
        case AbilityCategory::DamageCutTime:
        case AbilityCategory::AttackSpeedUp: {
            float total = 0.0f;
            for (const auto& buff : enemy.Buffs)
                if (buff && buff->Category == static_cast<int32_t>(category)) total += buff->Value;
            return total;
        }
        default:
            return 0.0f;
    }
}

void BuffManager::InstantHeal(UnitController&, int) {}

std::pair<float, float> BuffManager::AttributeAttackDamageCutUp(const std::vector<Buff>& list) {
    std::pair<float, float> total{0.0f, 0.0f};
    for (const auto& buff : list) {
        if (DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer) == WeaknessState::Good)
            total.first += buff->Value;
        if (DamageCalc::CheckWeaknessState(TargetState::TrainerToUnit) == WeaknessState::Normal)
            total.second += buff->Arg1;
    }
    return total;
}

std::pair<float, float> BuffManager::AttributeProbWinDamageUpEtcDown(const std::vector<Buff>& list) {
    auto director = BattleManager::Instance();
    // Without a director or quest data the trainer directions apply.
    bool isBoss = director && director->questData &&
                  director->questData->BattleType == static_cast<int32_t>(BattleType::BossBattle);
    TargetState attack = isBoss ? TargetState::UnitToBoss : TargetState::UnitToTrainer;
    TargetState defence = isBoss ? TargetState::BossToUnit : TargetState::TrainerToUnit;
    std::pair<float, float> total{0.0f, 0.0f};
    for (const auto& buff : list) {
        if (DamageCalc::CheckWeaknessState(attack) == WeaknessState::Good) total.first += buff->Value;
        WeaknessState enemyHit = DamageCalc::CheckWeaknessState(defence);
        if (enemyHit == WeaknessState::Normal || enemyHit == WeaknessState::Weak) total.second += buff->Arg1;
    }
    return total;
}

float BuffManager::CriticalDamageUpProbUp_2(const std::vector<Buff>& list) {
    float total = 0.0f;
    for (const auto& buff : list) total += buff->Value;
    return total;
}
