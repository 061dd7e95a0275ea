/*
 * Turns the player's records in UserManager into one block of text lines, as they stand at the
 * call. Missing data is tolerated: a single record that is absent becomes a default one, and null
 * list entries are skipped where their content is needed. The helpers count entries or build the
 * tutorial and party parts, and the final format call puts everything together.
 */
#include "startup/PlayerSummary.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>
#include <type_traits>

#include "data/player/HouseData_1.h"
#include "data/player/MainQuestData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"

namespace {

// A null entry counts as a failed test, so test is handed only records that exist.
template <class List, class Test>
std::size_t CountIf(const List& list, Test test) {
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [&](const auto& r) { return r && test(*r); }));
}

std::size_t Registered(const std::vector<bool>& flags) {
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

// The tutorials whose flags are done, by flag name.
std::string TutorialsPassed() {
    std::string names;
    for (const auto& [name, property] : UserManager::PlayerProperty) {
        // Only values above 1 count as done, the same limit as for the "flags done" line; a value
        // of 1 is left out.
        if (name.find("Tutorial") == std::string::npos || !property || property->Value <= 1) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names.empty() ? "-" : names;
}

// Each party by the ids of its units (serials stay out of the output); 0 for an empty slot.
std::string PartyLines() {
    std::string lines;
    // A unit that is not held (a snapshot without its units) shows as an empty slot.
    const auto id = [](int64_t sn) {
        // Searches the unit list anew for each slot. A serial of 0 gives 0 whatever the search
        // finds.
        const auto held =
            std::ranges::find_if(UserManager::Units, [sn](const auto& u) { return u && u->UnitSN == sn; });
        return sn && held != UserManager::Units.end() ? (*held)->UnitID : 0;
    };
    for (const auto& party : UserManager::Parties) {
        if (!party) continue;
        // The slot number is padded to four columns, so slot 1 with units 101 and 102 reads "Party
        // 1    101 102 0".
        lines +=
            fmt::format("Party {:<4} {} {} {}\n", party->SlotNo, id(party->Unit1), id(party->Unit2), id(party->Unit3));
    }
    return lines;
}

}  // namespace

std::string PlayerSummary() {
    // A record the server left out reads as an empty one: the summary is printed after every run.
    const auto orEmpty = [](const auto& record) {
        using Record = std::remove_cvref_t<decltype(*record)>;
        // Both branches give a value of the same type, so the caller gets its own copy and needs
        // no null test.
        return record ? *record : Record{};
    };
    const auto player = orEmpty(UserManager::Player);
    const auto house = orEmpty(UserManager::House);
    const auto passives = orEmpty(UserManager::SkillTreeProperty);
    std::string units;
    for (const auto& unit : UserManager::Units) {
        if (!unit) continue;
        // The separator comes before each unit but the first: "101 (Lv 5), 102 (Lv 1)".
        units += fmt::format("{}{} (Lv {})", units.empty() ? "" : ", ", unit->UnitID, unit->Level);
    }
    const auto openStages = CountIf(UserManager::MainQuest, [](const MainQuestData& q) { return q.IsOpen; });
    const auto clearStages = CountIf(UserManager::MainQuest, [](const MainQuestData& q) { return q.IsClear; });
    // PlayerProperty pairs names with records, so only its values go through CountIf.
    const auto doneFlags =
        CountIf(UserManager::PlayerProperty | std::views::values, [](const auto& p) { return p.Value > 1; });
    // The arguments follow the placeholders in order, so a new line needs its arguments at the
    // matching position. Counts from size() include null entries, while CountIf leaves them out.
    // PartySelectSlot is shown plus one: 0 reads as slot 1. The bare placeholder takes PartyLines,
    // which brings its own line ends and adds nothing when there are no parties.
    return fmt::format(
        "Player     {} (rank {}, exp {})\n"
        "Coins      {}\n"
        "Stones     {} paid + {} free = {}\n"
        "Units      {}: {}\n"
        "Weapons    {}\n"
        "Items      {} stacks\n"
        "Parties    {} (slot {} selected)\n"
        "Quests     {} stages open, {} cleared, {} areas\n"
        "Inn        level {}, {} rooms, {} training slots\n"
        "Passives   rank {}, {} points\n"
        "Library    units {}/{}, enemies {}/{}, weapons {}/{}\n"
        "Progress   {} flags done\n"
        "Tutorials  {}\n"
        "Drawn      {}\n"
        "{}"
        "Login      {}{}\n",
        player.Name.empty() ? "(no name)" : player.Name, player.Level, player.Exp, player.Coin, UserManager::RealCash,
        UserManager::BonusCash, UserManager::TotalCash(), UserManager::Units.size(), units.empty() ? "-" : units,
        UserManager::Weapons.size(), UserManager::Items.size(), UserManager::Parties.size(),
        UserManager::PartySelectSlot + 1, openStages, clearStages, UserManager::MainWorld.size(), house.Level,
        UserManager::Houses.size(), UserManager::Training.size(), passives.Rank, passives.Point,
        Registered(UserManager::LibraryUnit), UserManager::LibraryUnit.size(), Registered(UserManager::LibraryEnemy),
        UserManager::LibraryEnemy.size(), Registered(UserManager::LibraryWeapon), UserManager::LibraryWeapon.size(),
        doneFlags, TutorialsPassed(),
        UserManager::TutorialUnitID ? fmt::format("unit {}", UserManager::TutorialUnitID) : std::string("-"),
        PartyLines(), UserManager::LastLogin.ToLocalTime().ToString("yyyy/MM/dd HH:mm"),
        UserManager::IsFirstLogin ? " (first login today)" : "");
}
