#pragma once

#include <cstdint>

// What the passive evaluator reads of the running battle, at the moment of each call. The battle
// implements it and registers it with the battle scene's PassiveManager when the scene starts.
// The codes below are the battle's own values; they are declared here because the battle stands
// above this folder.
class IBattleSituation {
  public:
    // The battle's element matchup of an attacker against a defender. The names are the battle's,
    // though they read backwards: Normal means the defender's element beats the attacker's, Weak
    // the same element or a defender of element 4.
    enum class WeaknessState : int32_t { None = 0, Weak = 1, Normal = 2, Good = 3, Hyper = 4 };
    // The direction of a matchup: the active unit against the active enemy, or back.
    enum class TargetState : int32_t { None = 0, UnitToTrainer = 1, TrainerToUnit = 2, UnitToBoss = 3, BossToUnit = 4 };
    // The kind of attack the active enemy is making; None while there is no active enemy.
    enum class EnemyAttackCategory : int32_t {
        None = 0,
        NormalAttack = 1,
        SkillAttack15 = 11,
        SkillAttack20 = 12,
        SpecialSkill1 = 21,
        SpecialSkill2 = 22,
    };

    static constexpr int32_t kUnitSlots = 3;
    static constexpr int32_t kBossBattle = 2;  // BattleType of a boss battle; any other is a trainer battle

    virtual ~IBattleSituation() = default;

    // Party (UnitManager). `slot` is 0 to 2, in the party's slot order.
    virtual bool IsUnitDead(int32_t slot) const = 0;
    virtual float ActiveUnitHpRate() const = 0;       // HP / max HP of the active unit
    virtual float UnitCurrentHpPer() const = 0;       // summed HP / summed max HP of the three units
    virtual float UnitCurrentAliveHpPer() const = 0;  // the same over the living units
    virtual int32_t HighestUnitLevel() const = 0;
    virtual int32_t UnitBattleLevelDiff() const = 0;  // highest unit level minus the quest's level

    // Battle (BattleManager).
    virtual int32_t QuestLevel() const = 0;
    virtual int32_t BattleType() const = 0;
    virtual float BossCountDownTimer() const = 0;  // seconds of battle time left
    virtual float GameSpeed() const = 0;           // the global time scale: 1 or 2, 0 while paused

    // Enemy side. The evaluator asks the boss's matchups and attack in a boss battle, the active
    // trainer monster's otherwise.
    virtual WeaknessState CheckWeaknessState(TargetState state) const = 0;
    virtual EnemyAttackCategory ActiveBossAttackCategory() const = 0;
    virtual EnemyAttackCategory ActiveTrainerAttackCategory() const = 0;
};
