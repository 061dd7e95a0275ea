/*
 * Turns a battle state into its name as a string literal, so the pointer stays valid for the whole
 * run and the caller must not free it. The switch has no default, which lets the compiler warn
 * when a new state is added without a name here.
 */
#include "battle/BattleState.h"

const char* BattleStateName(BattleState state) {
    switch (state) {
        case BattleState::Initialize:
            return "Initialize";
        case BattleState::Stop:
            return "Stop";
        case BattleState::Standby:
            return "Standby";
        case BattleState::Ready:
            return "Ready";
        case BattleState::Wait:
            return "Wait";
        case BattleState::Play:
            return "Play";
        case BattleState::UnitChange:
            return "UnitChange";
        case BattleState::UnitAttack:
            return "UnitAttack";
        case BattleState::EnemyAttack:
            return "EnemyAttack";
        case BattleState::PlayerDead:
            return "PlayerDead";
        case BattleState::EnemyDead:
            return "EnemyDead";
        case BattleState::TrainerDead:
            return "TrainerDead";
        case BattleState::BossDead:
            return "BossDead";
        case BattleState::SkillActivation:
            return "SkillActivation";
        case BattleState::StageClear:
            return "StageClear";
        case BattleState::GameOver:
            return "GameOver";
        case BattleState::Retire:
            return "Retire";
        case BattleState::Pause:
            return "Pause";
    }
    // Reached only by a number cast to the enum that matches no case, such as 18, one past Pause.
    return "Unknown";
}
