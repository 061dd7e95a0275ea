/*
 * Gathers the stats, buffs, abilities and passives of the two fighting sides and passes them to
 * DamageFormula for trainer and boss hits. The public methods narrow down to two templates,
 * UnitOnEnemy and EnemyOnUnit, after a helper has looked up the active pair and returned 0 if a
 * side is missing. Real enemy hits and their previews share one path and part only where the
 * count-limited cuts are read. The two normal-enemy hits at the end do their own arithmetic
 * without DamageFormula. The result is just a number: taking it off the target's HP is left to the
 * caller.
 */
#include "battle/DamageCalc.h"

#include <cmath>

#include "battle/AbilityManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageFormula.h"
#include "battle/ElementTable.h"
#include "battle/EnemySide.h"
#include "battle/PassiveValues.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "platform/log/Log.h"

namespace {

using C = AbilityCategory;

// Decides which BuffManager call EnemyOnUnit makes for DamageCutCount, so a preview and a real hit
// cannot drift apart in any other input.
enum class Charges { Use, Keep };

// Null when the unit manager is not there (its lookup logs that); an absent active unit throws.
UnitController* ActiveUnit() {
    const auto& units = UnitManager::Instance();
    return units ? &*units->ActiveUnit : nullptr;
}
// Null stands for an unregistered side only. The active trainer itself is dereferenced, so it must
// be set while its side is registered; the enemy and boss lookups below work the same way.
ITrainerController* ActiveTrainer() {
    auto* side = Seam<ITrainerManager>::Find();
    return side ? &*side->ActiveTrainer : nullptr;
}
IEnemyController* ActiveEnemy() {
    auto* side = Seam<IEnemyManager>::Find();
    return side ? &*side->ActiveEnemy : nullptr;
}
IBossController* ActiveBoss() {
    auto* side = Seam<IBossManager>::Find();
    return side ? &*side->ActiveBoss : nullptr;
}

// The order of the arguments matters: element 1 attacking 2 is Good, while 2 attacking 1 is
// Normal. A missing side gives None, so it can never earn the Good bonus.
WeaknessState Matchup(const Combatant* attacker, const Combatant* defender) {
    if (!attacker || !defender) return WeaknessState::None;
    return ElementTable::State(attacker->Element(), defender->Element());
}

// Looked up by the player's current level on each hit, so no cached rate has to be refreshed after
// a level change.
float RankAttackRate() {
    return ClientPlayerExpData::Instance()->Find(UserManager::Player->Level).AttackRate;
}

// One body for trainer and boss; direction must name the same side as defender, because the Good
// test looks its pair up again from it. Stats, buffs and the critical flag are the attacker's,
// while active supplies the critical bonuses. The two may be the same unit.
template <class Enemy>
int UnitOnEnemy(UnitController& active, UnitController& attacker, Enemy& defender, TargetState direction,
                bool logCritical) {
    UnitHitInput in;
    in.PassiveAttack = PassiveValues::AttackUp();
    // Without a Good matchup WinBonus keeps its default of 1. With one, a buff total of 20 makes
    // it 1.2.
    if (DamageCalc::CheckWeaknessState(direction) == WeaknessState::Good)
        in.WinBonus = 1.0f + BuffManager::GetUnitValue(attacker, C::AttackWinDamageUp) / 100.0f;
    in.RankAttackRate = RankAttackRate();
    in.AbilityAttackUp = AbilityManager::GetUnitValue(attacker, C::AttackUp);
    in.BuffAttackUp = BuffManager::GetUnitValue(attacker, C::AttackUp);
    in.BuffAttackDown = BuffManager::GetUnitValue(attacker, C::AttackDown);
    in.DefenderTimeCut = BuffManager::GetEnemyValue(defender, C::DamageCutTime);
    // Uses the attacker's own element, which can differ from the one in the Good test. With an
    // active unit of element 1, a given unit of element 3 and a defender of element 2, the test is
    // Good (1 on 2) but the rate is 1.0 (3 on 2).
    in.ElementRate = ElementTable::Rate(attacker.Element(), defender.Element());
    in.Attack = attacker.Attack;
    in.IsCriticalHit = attacker.IsCriticalHit;
    if (in.IsCriticalHit) {
        in.CriticalDamageBuff = BuffManager::GetUnitValue(active, C::CriticalDamageUpProbUp_1);
        in.CriticalSpeedDownBuff = BuffManager::GetUnitValue(active, C::CriticalDamageUpProbUpSpeedDown_1);
        // A flat bonus: owning the ability counts once, whatever its value.
        in.CriticalAbilityBonus = AbilityManager::CheckAbility(active, C::CriticalProbabilityUp) ? 0.25f : 0.0f;
        if (logCritical) plat::log::Info("クリティカルダメージ発生");
    }
    return DamageFormula::UnitHit(in);
}

// The enemy's own ability total comes from its manager's active combatant, the attacker here.
template <class Enemy>
int EnemyOnUnit(Enemy& attacker, float abilityAttackUp, UnitController& defender, TargetState direction,
                float elementRate, float rate, Charges charges) {
    EnemyHitInput in;
    in.AbilityAttackUp = abilityAttackUp;
    in.DefenderAbilityCut = AbilityManager::GetUnitValue(defender, C::DamageCutTime);
    if (DamageCalc::CheckWeaknessState(direction) == WeaknessState::Good)
        in.WinBonus = 1.0f + BuffManager::GetEnemyValue(attacker, C::AttackWinDamageUp) / 100.0f;
    in.BuffAttackUp = BuffManager::GetEnemyValue(attacker, C::AttackUp);
    in.BuffAttackDown = BuffManager::GetEnemyValue(attacker, C::AttackDown);
    in.DefenderTimeCut = BuffManager::GetUnitValue(defender, C::DamageCutTime);
    // The real hit must read this total exactly once, since the read itself uses the charges. They
    // are spent before the damage is known, so even a hit that ends at 0 costs them.
    in.DefenderCountCut = charges == Charges::Use ? BuffManager::GetUnitValue(defender, C::DamageCutCount)
                                                  : BuffManager::PreviewUnitValue(defender, C::DamageCutCount);
    in.DefenderDefenceDown = BuffManager::GetUnitValue(defender, C::DefenceDown);
    in.PassiveDamageTakenUp = PassiveValues::DamageTakenUp();
    in.PassiveDamageCutUp = PassiveValues::DamageCutUp();
    in.ElementRate = elementRate;
    in.Attack = attacker.Attack;
    // Kept apart from the attack value because the formula applies it last, after the cuts and
    // their rounding.
    in.Rate = rate;
    return DamageFormula::EnemyHit(in);
}

// A null attacker means the active unit. The active unit is required even when another one is
// given, because the matchup test and critical bonuses depend on it.
int UnitOnTrainer(UnitController* attacker, bool logCritical) {
    UnitController* active = ActiveUnit();
    ITrainerController* trainer = ActiveTrainer();
    if (!active || !trainer) return 0;
    return UnitOnEnemy(*active, attacker ? *attacker : *active, *trainer, TargetState::UnitToTrainer, logCritical);
}

int UnitOnBoss(UnitController* attacker, bool logCritical) {
    UnitController* active = ActiveUnit();
    IBossController* boss = ActiveBoss();
    if (!active || !boss) return 0;
    return UnitOnEnemy(*active, attacker ? *attacker : *active, *boss, TargetState::UnitToBoss, logCritical);
}

// Both sides are checked before EnemyOnUnit runs, so a hit that cannot take place uses no charges.
int TrainerOnUnit(float rate, Charges charges) {
    ITrainerController* trainer = ActiveTrainer();
    UnitController* unit = ActiveUnit();
    if (!trainer || !unit) return 0;
    float w = ElementTable::Rate(trainer->Element(), unit->Element());
    // The ability total is fetched here because it needs a different AbilityManager call for
    // trainer and boss, which the shared template does not choose between.
    return EnemyOnUnit(*trainer, AbilityManager::GetTrainerValue(C::AttackUp), *unit, TargetState::TrainerToUnit, w,
                       rate, charges);
}

// The one type value that selects the other rate table; every other value falls back to the
// ordinary one.
constexpr int kArashiKingType = 1;

int BossOnUnit(float rate, int type, UnitController* target, Charges charges) {
    IBossController* boss = ActiveBoss();
    UnitController* active = ActiveUnit();
    if (!boss || !active) return 0;
    // A given target replaces the active unit as the source of element, cuts and charges. The
    // active unit must still exist, or the hit is 0.
    UnitController& unit = target ? *target : *active;
    // A boss of element 1 hitting a unit of element 2 gets 2.0 with type 1 and 1.5 with any other
    // type.
    float w = type == kArashiKingType ? ElementTable::RateArashiKing(boss->Element(), unit.Element())
                                      : ElementTable::Rate(boss->Element(), unit.Element());
    return EnemyOnUnit(*boss, AbilityManager::GetBossValue(C::AttackUp), unit, TargetState::BossToUnit, w, rate,
                       charges);
}

}  // namespace

WeaknessState DamageCalc::GetWeaknessState(int b, int o) {
    return ElementTable::State(b, o);
}
float DamageCalc::GetWeaknessRate(int b, int o) {
    return ElementTable::Rate(b, o);
}
float DamageCalc::GetWeaknessRate_ArashiKing(int b, int o) {
    return ElementTable::RateArashiKing(b, o);
}
bool DamageCalc::Weakness(int b, int o) {
    return ElementTable::Beats(b, o);
}

WeaknessState DamageCalc::CheckWeaknessState(TargetState state) {
    switch (state) {
        case TargetState::UnitToTrainer:
            return Matchup(ActiveUnit(), ActiveTrainer());
        case TargetState::TrainerToUnit:
            return Matchup(ActiveTrainer(), ActiveUnit());
        case TargetState::UnitToBoss:
            return Matchup(ActiveUnit(), ActiveBoss());
        case TargetState::BossToUnit:
            return Matchup(ActiveBoss(), ActiveUnit());
        default:
            return WeaknessState::None;
    }
}

// Tests the three-element cycle alone, so a side of element 4 never yields true here, although
// GetWeaknessState reports Hyper for it as attacker. Types 0 and 1 need the normal enemy side, the
// rest need the trainer side; a missing side gives false.
bool DamageCalc::CheckWeakness(int type) {
    if (type == 0 || type == 1) {
        UnitController* unit = ActiveUnit();
        IEnemyController* enemy = ActiveEnemy();
        if (!unit || !enemy) return false;
        return type == 0 ? Weakness(unit->Element(), enemy->Element()) : Weakness(enemy->Element(), unit->Element());
    }
    UnitController* unit = ActiveUnit();
    ITrainerController* trainer = ActiveTrainer();
    if (!unit || !trainer) return false;
    return type == 2 ? Weakness(unit->Element(), trainer->Element()) : Weakness(trainer->Element(), unit->Element());
}

int DamageCalc::Unit2Trainer() {
    return UnitOnTrainer(nullptr, true);
}
int DamageCalc::Unit2Trainer(UnitController& unit) {
    return UnitOnTrainer(&unit, false);
}
int DamageCalc::Unit2Boss() {
    return UnitOnBoss(nullptr, true);
}
int DamageCalc::Unit2Boss(UnitController& unit) {
    return UnitOnBoss(&unit, false);
}

int DamageCalc::Trainer2Unit(float rate) {
    return TrainerOnUnit(rate, Charges::Use);
}
int DamageCalc::Boss2Unit(float rate, int type) {
    return BossOnUnit(rate, type, nullptr, Charges::Use);
}
// Passes type 0, so a hit on a chosen unit uses the ordinary rates.
int DamageCalc::Boss2TargetUnit(float rate, UnitController& unit) {
    return BossOnUnit(rate, 0, &unit, Charges::Use);
}
// Can be called repeatedly, for instance to show an expected hit, without changing what the next
// real hit will cut.
int DamageCalc::Trainer2UnitPreview(float rate) {
    return TrainerOnUnit(rate, Charges::Keep);
}
int DamageCalc::Boss2UnitPreview(float rate, int type) {
    return BossOnUnit(rate, type, nullptr, Charges::Keep);
}
int DamageCalc::Boss2TargetUnitPreview(float rate, UnitController& unit) {
    return BossOnUnit(rate, 0, &unit, Charges::Keep);
}

// The normal-enemy road's plain forms: no passives, rank, matchup bonus or cuts. Each reads the other side's
// DefenceUp total without using it.
int DamageCalc::Unit2Enemy() {
    UnitController* unit = ActiveUnit();
    IEnemyController* enemy = ActiveEnemy();
    if (!unit || !enemy) return 0;
    const float u = BuffManager::GetUnitValue(*unit, C::AttackUp);
    const float a = AbilityManager::GetUnitValue(*unit, C::AttackUp);
    static_cast<void>(AbilityManager::GetEnemyValue(C::DefenceUp));
    const float w = ElementTable::Rate(unit->Element(), enemy->Element());
    // The buff and ability totals multiply each other instead of being summed. Attack 100 at rate
    // 1.5 gives 150; abilities of 50 make it 225, buffs of 25 make it 281.25, and the floor leaves
    // 281.
    return static_cast<int>(
        std::floor((u + 100.0f) / 100.0f * ((a + 100.0f) / 100.0f * (w * static_cast<float>(unit->Attack)))));
}

int DamageCalc::Enemy2Unit() {
    UnitController* unit = ActiveUnit();
    IEnemyController* enemy = ActiveEnemy();
    if (!unit || !enemy) return 0;
    const float e = AbilityManager::GetEnemyValue(C::AttackUp);
    static_cast<void>(AbilityManager::GetUnitValue(*unit, C::DefenceUp));
    const float w = ElementTable::Rate(enemy->Element(), unit->Element());
    // Abilities are the enemy's one bonus here. Attack 50 at rate 0.75 gives 37.5, and an AttackUp
    // total of 50 raises it to 56.25, floored to 56.
    return static_cast<int>(std::floor((e + 100.0f) / 100.0f * (w * static_cast<float>(enemy->Attack))));
}
