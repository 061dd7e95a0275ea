/*
 * Serves quest rows by stage, by area, or by both at once. BuildIndex fills areaDic and stageDic
 * from list, and the two strict lookups, Find and FindAreaList, read only those. FindArea goes
 * through list instead and returns a MasterRef, so it suits callers that must cope with a missing
 * quest.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The main quests of every world-map area, with everything a quest battle needs.
class ClientMainQuestData : public MasterTable<ClientMainQuestData> {
  public:
    static constexpr std::string_view ClassName = "ClientMainQuestData";

    struct Data {
        int32_t AreaID = 0;
        int32_t StageID = 0;
        int32_t No = 0;
        std::string Name;
        std::string Prefab;
        std::string BattleBG;
        std::string BattleBGM;
        int32_t BattleType = 0;
        int32_t BattleNo = 0;
        std::string PopupText;
        int32_t ChangeAI_ID = 0;
        int32_t BattleTime = 0;
        int32_t Level = 0;
        int32_t Exp = 0;
        int32_t Money = 0;
        int32_t ItemID = 0;
        int32_t Count = 0;
        int32_t WeaponLimit = 0;
        std::string StartScenario;
        std::string EndScenario;
        VD_FIELDS(Data, AreaID, StageID, No, Name, Prefab, BattleBG, BattleBGM, BattleType, BattleNo, PopupText,
                  ChangeAI_ID, BattleTime, Level, Exp, Money, ItemID, Count, WeaponLimit, StartScenario, EndScenario)
    };

    std::vector<Data> list;

    // Strict: a stage without a row throws MasterLookupError.
    const Data& Find(int stageID) const { return stageDic.Get(stageID); }
    // The area's own list in asset order; an area without quests throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& FindAreaList(int areaID) const { return areaDic.Get(areaID); }
    // Both ids have to match: if stage 12 belongs to area 2, FindArea(1, 12) does not give it,
    // while Find(12) does.
    MasterRef<Data> FindArea(int areaID, int stageID) const {
        return First([&](const Data& row) { return row.AreaID == areaID && row.StageID == stageID; });
    }
    void BuildIndex() {
        areaDic.Build(list, &Data::AreaID);
        // The key is StageID alone, without the area, so stages numbered 1 in two areas would meet
        // under the same key.
        stageDic.Build(list, &Data::StageID);
    }

    GroupIndex<int32_t, Data> areaDic{{ClassName, "areaDic"}};
    UniqueIndex<int32_t, Data> stageDic{{ClassName, "stageDic"}};
};
