#pragma once

#include <cstdint>

#include "data/master/ClientEnemyChangeAIData.h"

// The timed switch rules of a monster (Type 1) and of a stage (Type 2) walk their row alike.
enum class ChangeAIWalkResult {
    Quiet,    // no row, another type, or no slot won at this count
    Restart,  // the count passed MaxTime: the caller sets its counter back to 0
    Won,      // a slot naming this count won its draw
};

// Each slot whose Time equals `time` draws in [0, 1] and wins at or below its Rate; the first win ends the walk.
// A missing row answers Quiet without reading anything.
ChangeAIWalkResult WalkChangeAI(const ClientEnemyChangeAIData::Data* row, int type, int time);

// A combatant's own timed rule (Type 1): true when a slot won; past MaxTime its counter goes back to 0.
inline bool CombatantChangeAIWon(const ClientEnemyChangeAIData::Data* row, int time, int32_t* counter) {
    switch (WalkChangeAI(row, 1, time)) {
        case ChangeAIWalkResult::Restart:
            if (counter) *counter = 0;
            return false;
        case ChangeAIWalkResult::Won:
            return true;
        case ChangeAIWalkResult::Quiet:
            break;
    }
    return false;
}
