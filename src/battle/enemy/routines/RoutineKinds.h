#pragma once

#include "battle/enemy/routines/RoutineFrame.h"

class BossController;

// The kinds on the shared tick.
const RoutineKind& KingVelmoraKind();
const RoutineKind& MenheraKind();
const RoutineKind& NetabareKind();
const RoutineKind& MountKind();
const RoutineKind& NetBenkeiKind();
const RoutineKind& BakuhaYokokuSKind();
const RoutineKind& BakuhaYokokuMKind();
const RoutineKind& BakuhaYokokuLKind();
const RoutineKind& ArashiKingKind();

// The Netabare boss's two ability icons; started, not awaited, at every first tick.
plat::Task<> NetabareAbilityIconSet();
// The Mount boss's roulette icon; started, not awaited, at every first tick.
plat::Task<> MountAbilityIconSet();
// The NetBenkei boss's icons by its phase; its stance sequence, started once and running while the boss
// lives; and the counter shown for one reflected hit.
plat::Task<> NetBenkeiAbilityIconSet();
plat::Task<> NetBenkeiSubsystem(BossController& boss);
plat::Task<> NetBenkeiCounter(BossController& boss);
// The bomb sizes' icons: one for the small size (1), two for the others.
plat::Task<> BakuhaYokokuAbilityIconSet(int no);
// The Menhera boss's timed phases, on every run before its buff countdown.
plat::Task<> MenheraPhaseCheck(BossController& boss);
// The ArashiKing boss's icon by its phase; started, not awaited, at every first tick. Its phase-2 side effect
// n (1 to 5), one step per tick.
plat::Task<> ArashiKingAbilityIconSet(BossController& boss);
plat::Task<> ArashiKingSideEffect(BossController& boss, int n);
// After a hit in phase 3, the reaction of the matchup: its effect, then its buff (not awaited).
void ArashiKingHitReaction(BossController& boss);
