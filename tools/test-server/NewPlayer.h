#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "net/QuestRecords.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"

// How far a new account has come. A real server's new account has played nothing (AsReal). The shortcuts are for
// tests: past the prologue (its flags done, the first area's first two stages cleared, the starters at level 20)
// with the home start's tutorials still to play, or at home with those tutorials done too.
enum class AccountStart : std::int32_t { AsReal = 0, PastPrologue = 1, AtHome = 2 };

// What a new player holds on the demo server, built from the sample master tables.
class NewPlayer {
  public:
    // Loads the tables the new player is made of from a folder of master assets ("UnitData.json" ...).
    // Throws when one is missing or does not decode.
    static void LoadTables(const std::filesystem::path& masterFolder);

    // The login snapshot of a new player: one unit of each of the elements 1, 2 and 3 of the lowest rarity at level 1
    // (the element-1 unit the starter, with the first weapon), three parties of those three units, a few experience
    // items and one SR awakening ticket (the party tutorial's awakening spends it), the first area open with its first
    // stage open and not cleared, no progress flag, every daily mission and root achievement started, the inn at
    // level 1 and the picture book showing the starter unit and weapon. Serial numbers are derived from the player's
    // own, so two players never share one. The shortcuts lay their progress over it (AccountStart).
    static StartRes Snapshot(std::int64_t userSN, const std::string& name, bool isFirstLogin, plat::DateTime lastLogin,
                             AccountStart start = AccountStart::AsReal);

    // The sample daily categories and quests as a player of these cleared main stages sees them: category 1
    // is open to everyone, another once its OpenStageID is cleared; a quest is open once its
    // BeforeOpenQuestID is 0 or less or cleared; every category has PlayCount plays left.
    // The first item and count the awakening of a unit from awakeCount takes; {0, 0} without a row.
    static std::pair<std::int32_t, std::int32_t> AwakeningCost(std::int32_t unitID, std::int32_t awakeCount);

    static DailyQuestGetRes DailyQuests(const std::vector<std::int32_t>& clearedStages, plat::DateTime now);
};
