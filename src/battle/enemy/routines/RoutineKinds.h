#pragma once

#include "battle/enemy/routines/RoutineFrame.h"

class BossController;

// The kinds on the shared tick.
const RoutineKind& KingVelmoraKind();
const RoutineKind& MenheraKind();
const RoutineKind& NetabareKind();
const RoutineKind& MountKind();

// The Netabare boss's two ability icons; started, not awaited, at every first tick.
plat::Task<> NetabareAbilityIconSet();
// The Mount boss's roulette icon; started, not awaited, at every first tick.
plat::Task<> MountAbilityIconSet();
// The Menhera boss's timed phases, on every run before its buff countdown.
plat::Task<> MenheraPhaseCheck(BossController& boss);
