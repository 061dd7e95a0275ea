#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/MainQuestData.h"

// What a main quest is expected to give, from the quest row and the player state: the level texts, the
// level-gap bonuses, clear experience and coins, and the drop icons in the order they are shown. Single
// precision throughout, in the order the game computes it, so the shown chances match the server's.
class QuestReward {
  public:
    // A missing record or row that the preview needs.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // One icon: rate in hundredths of a percent; remain -1 shows no count, 0 the all-obtained mark.
    struct Icon {
        int ItemID = 0;
        int Rate = 0;
        int Count = 0;
        int Remain = 0;
        bool IsFirstClear = false;
        bool operator==(const Icon&) const = default;
    };

    // A text stays empty when a fault came before it.
    std::optional<std::string> RecommendationLevel, AllyLevel, Bonus, DropBonus, ClearExp, ClearMoney;
    std::vector<Icon> Icons;

    // Throws Error when the progress record, the level-gap row or an item row is missing. A due weapon
    // that the stage has no drop row for is logged and not listed.
    static QuestReward Main(const ClientMainQuestData::Data& quest, const MainQuestData* progress);
    // An event quest shows the table's values only: no level gap, buff, counter or scale. Its fixed reward
    // stays listed after the clear in category "Aw". Throws Error without the record or the category row.
    static QuestReward Daily(const ClientDailyQuestData::Data& quest, const DailyQuestData* progress);
    // The same, filling out as they go: on a fault, what came before it stays in out.
    static void Fill(QuestReward& out, const ClientMainQuestData::Data& quest, const MainQuestData* progress);
    static void Fill(QuestReward& out, const ClientDailyQuestData::Data& quest, const DailyQuestData* progress);
};
