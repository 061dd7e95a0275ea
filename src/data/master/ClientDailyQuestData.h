/*
 * Serves the same quest rows in three ways: a category's whole list, one quest by its id, and one
 * quest confirmed to belong to a category. The first two read indexes that BuildIndex fills, so it
 * has to run after list is loaded; the third scans list directly. They also differ on a miss: the
 * indexed lookups throw, the scan gives null.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The quests of the daily and event categories.
class ClientDailyQuestData : public MasterTable<ClientDailyQuestData> {
  public:
    static constexpr std::string_view ClassName = "ClientDailyQuestData";

    struct Data {
        int32_t CategoryID = 0;
        int32_t QuestID = 0;
        int32_t No = 0;
        std::string Name;
        std::string Prefab;
        std::string BattleBG;
        std::string BattleBGM;
        int32_t BattleType = 0;
        int32_t BattleNo = 0;
        std::string PopupText;
        std::string ChangeAI_ID;
        int32_t BattleTime = 0;
        int32_t Level = 0;
        int32_t Exp = 0;
        int32_t Money = 0;
        int32_t ItemID = 0;
        int32_t Count = 0;
        std::string StartScenario;
        std::string EndScenario;
        int32_t BeforeOpenQuestID = 0;
        VD_FIELDS(Data, CategoryID, QuestID, No, Name, Prefab, BattleBG, BattleBGM, BattleType, BattleNo, PopupText,
                  ChangeAI_ID, BattleTime, Level, Exp, Money, ItemID, Count, StartScenario, EndScenario,
                  BeforeOpenQuestID)
    };

    std::vector<Data> list;

    // The category's own list (keyed by CategoryID); none throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& FindQuestList(int areaID) const { return areaDic.Get(areaID); }
    // Strict on QuestID: a quest without a row throws MasterLookupError.
    const Data& Find(int stageID) const { return stageDic.Get(stageID); }
    // Here areaID is compared with CategoryID and stageID with QuestID. A quest that exists under
    // another category is a miss: with quest 12 in category 3, asking for (4, 12) gives null while
    // Find(12) gives the row.
    MasterRef<Data> FindArea(int areaID, int stageID) const {
        return First([&](const Data& row) { return row.CategoryID == areaID && row.QuestID == stageID; });
    }
    // Builds both indexes from the same list; rebuild them together after changing the rows, or
    // the lookups disagree with FindArea.
    void BuildIndex() {
        areaDic.Build(list, &Data::CategoryID);
        stageDic.Build(list, &Data::QuestID);
    }

    // Groups many quests under one category, while stageDic below is keyed by the quest alone.
    GroupIndex<int32_t, Data> areaDic{{ClassName, "areaDic"}};
    UniqueIndex<int32_t, Data> stageDic{{ClassName, "stageDic"}};
};
