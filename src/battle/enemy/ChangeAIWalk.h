#pragma once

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
