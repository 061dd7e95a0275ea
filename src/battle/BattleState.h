#pragma once

#include <cstdint>

// The phase of a battle. The values are the ones every combatant and the server logs know.
enum class BattleState : int32_t {
    Initialize = 0,
    Stop = 1,
    Standby = 2,
    Ready = 3,
    Wait = 4,
    Play = 5,
    UnitChange = 6,
    UnitAttack = 7,
    EnemyAttack = 8,
    PlayerDead = 9,
    EnemyDead = 10,
    TrainerDead = 11,
    BossDead = 12,
    SkillActivation = 13,
    StageClear = 14,
    GameOver = 15,
    Retire = 16,
    Pause = 17,
};

// The kind of a queued action. The battle loop carries out Appear and Change only.
enum class ActionState : int32_t { None = 0, Appear = 1, Change = 2, Attack = 3, Skill = 4, Dead = 5 };

// The kind of a quest's battle, from the stage row. 2 builds the boss side, every other value the trainer
// side.
enum class BattleType : int32_t {
    NormalBattle = 1,
    BossBattle = 2,
    TrainerBattle = 3,
    TrainerNormalBattle = 11,
    TrainerBossBattle = 21,
    TrainerDPSBattle = 31,
};

// What a queued combatant is; the loop dispatches on it.
enum class CombatantKind : int32_t { Unit = 1, Enemy = 2, Trainer = 3, Boss = 4 };

// The ticks, the countdown and pause act only while the battle runs.
constexpr bool IsBattleRunning(BattleState state) {
    return state == BattleState::Play || state == BattleState::UnitAttack || state == BattleState::EnemyAttack;
}

// A battle that has ended stays ended.
constexpr bool IsBattleEnded(BattleState state) {
    return state == BattleState::StageClear || state == BattleState::GameOver || state == BattleState::Retire;
}

const char* BattleStateName(BattleState state);
