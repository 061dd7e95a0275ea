#pragma once

#include <functional>
#include <string>

#include "battle/enemy/routines/BossSideCalls.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class BossController;
class UnitController;

// What one boss kind sets on the shared attack tick. The tick itself is written once (RunRoutine); a kind
// only fills these points.
struct RoutineKind {
    // The wind-up of one normal attack number.
    struct WindUp {
        int fill = 1;
        std::string first;
        std::string repeat;  // empty: the first state plays every time
        int attackType = 1;
        bool hasVoice = false;
        BossSideCalls::Voice voice = BossSideCalls::Voice::Attack1;
        // Written to the boss's own row at the wind-up; 0 leaves the element alone.
        int element = 0;
    };
    // One use of the special skill, chosen by the use count before the strike.
    struct Special {
        BossSideCalls::Voice strikeVoice = BossSideCalls::Voice::CriticalSuper;
        bool hasStrikeVoice = false;
        std::string state = "Deathblow";
        bool afterVoice = false;  // `after` once the cut-in has run
        BossSideCalls::Voice after = BossSideCalls::Voice::Deathblow;
        // False: the strike does nothing and is not counted as a use.
        bool strikes = true;
        float rate = 0.0f;
        int ability = 0;
        // In place of adding the ability (Netabare's mark and lethal hit).
        std::function<void(BossController&, UnitController&)> then;
        // The bench takes its share before the active unit's hit.
        bool hitsBench = false;
        // The bench's own rate (below 0: the active unit's) and whether it also takes the ability.
        float benchRate = -1.0f;
        bool benchAbility = false;
    };

    // A king-style gate also skips a fallen boss; the others let a fallen active boss through.
    bool gateSkipsDead = true;
    // The buff countdown also runs for a fallen boss.
    bool countsWhenDead = false;
    // The wind-up speeds for attacks 1 .. windUps.
    int windUps = 2;
    bool buffText = true;
    // Draws BossAttackRate before a normal strike; a failed draw skips the strike.
    bool attackRateDraw = false;

    std::function<void(BossController&)> onRun;
    // At every first tick (icons, started and not awaited).
    std::function<void(BossController&)> onFirstTick;
    // At the entry tick, before the pick.
    std::function<plat::Task<>(BossController&)> onEntry;
    std::function<BossSideCalls::Pick(BossController&)> picker;
    std::function<WindUp(int attack)> windUp;
    std::function<Special(BossController&)> special;
    // The attack voice (1 to 6, 0 none) of a hit by attackType.
    std::function<int(int attackType)> hitVoice;
    std::function<void(BossController&, UnitController&)> afterHit;
    // Awaited after a hit (and afterHit); it may hold the battle.
    std::function<plat::Task<>(BossController&, UnitController&)> reaction;
    // The share of the attack interval the roulette spins for, awaited just before it spins; unset: 0.75.
    std::function<plat::Task<float>(BossController&)> rouletteShare;
    std::function<void(BossController&)> cycleEnd;  // before the next pick
    std::function<int(BossController&)> previewExtra;
    // Runs before the buff countdown on every run (Menhera's timed phases).
    std::function<plat::Task<>(BossController&)> beforeCountdown;
    bool countdownRefreshesIcons = false;
    // Logs each timed buff's time left (mod 1) as it counts down.
    bool countdownLogsTime = false;
    // The speed of the special wind-up's "Wait".
    float specialWaitSpeed = 1.0f;
    // In place of the boss's own special-skill check at the entry and at cycle ends.
    std::function<void(BossController&)> specialCheck;
    // The gate also asks for the boss's own entry.
    bool gateNeedsAppear = true;
    // A fallen boss's tick in place of its buff countdown.
    std::function<void(BossController&)> deadTick;
    // The cycle-end picker where it differs from the entry's.
    std::function<BossSideCalls::Pick(BossController&)> cyclePicker;
    // After the wind-up of a special pick.
    std::function<void(BossController&)> afterSpecialWindUp;
    // The special wind-up's charge voice in place of VoiceCriticalWait.
    std::function<void(BossController&)> chargeVoice;
    // The element table of hits, cut-ins and previews (DamageCalc's type).
    int damageType = 0;
    // The entry tick runs the personality lottery.
    bool entryLottery = true;
    // In place of the cycle end's personality lottery.
    std::function<void(BossController&)> lottery;
    // In place of the attribute roulette (seconds of spin, checkType).
    std::function<void(BossController&, float, int)> roulette;
    // Awaited at a cycle end after the special-skill check, before the next pick; it may hold the battle.
    std::function<plat::Task<>(BossController&)> phaseCheck;
    // Awaited after the buff countdown of every run that reaches it.
    std::function<plat::Task<>(BossController&)> afterCountdown;
};

// One run of a boss routine on one tick.
plat::Task<> RunRoutine(BossController& boss, const RoutineKind& kind);

// Counts the boss's timed buffs down by 0.1 s and drops them at 0; with refresh, the icons of those left
// are refreshed after the walk.
plat::Task<> CountBuffsDown(BossController& boss, bool refresh, bool logTime = false);

// Shows the sprite of "BossAbilityIconAtlas" on the boss side's ability icon; a missing sprite costs the
// icon only.
plat::Task<> SetBossAbilityIcon(plat::Ref<plat::Image> image, const char* sprite);

// Adds the ability to the unit unless the id names no ability.
void AddUnitAbility(UnitController& unit, int abilityID);
