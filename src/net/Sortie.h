#pragma once

#include <cstdint>

#include "net/QuestRecords.h"

// The sortie as the client keeps it in the player state from a quest's start answer to its end request,
// and the values that the battle's end reports.
class Sortie {
  public:
    Sortie() = delete;

    // Stores a start answer for the battle: its units, enemies and serial number, with the stage id that was
    // asked for (for an event quest, the quest id). The answer's drop list is not kept. An answer without its
    // enemy list starts no sortie: false, logged, and the player state is left as it was.
    static bool Begin(std::int32_t stageID, const SortieStartFields& res);

    // Event quests have stage ids above 99999; their clear is reported with DailyQuestEnd.
    static constexpr bool IsDailyStage(std::int32_t stageID) { return stageID > 99999; }

    // The whole seconds left on the battle countdown, rounded down.
    static std::int32_t ClearTime(float countdown);

    // The mean of the three party units' HP fractions, rounded to two decimals as the two-decimal fixed
    // format writes them (half away from zero), whatever the locale.
    static float HpRate(float unit1, float unit2, float unit3);
};
