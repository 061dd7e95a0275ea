/*
 * Keeps the battle settings, rewards, mission ids and dates of a stage together in one row and
 * looks the row up by stage id. The lookup scans list and gives a null reference for an unknown
 * id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// Stage rows of the older stage road; only the mission ids are read.
class ClientStageData : public MasterTable<ClientStageData> {
  public:
    static constexpr std::string_view ClassName = "ClientStageData";

    struct Data {
        int32_t StageID = 0;
        std::string Name;
        int32_t BattleType = 0;
        int32_t BattleNo = 0;
        std::string PopupText;
        int32_t ChangeAI_ID = 0;
        int32_t EventType = 0;
        int32_t BossTime = 0;
        int32_t Level = 0;
        int32_t Stamina = 0;
        int32_t Exp = 0;
        int32_t Money = 0;
        int32_t ItemID = 0;
        int32_t Count = 0;
        int32_t Element = 0;
        // The missions are five separate columns and not a list, so code that wants them all has
        // to read each by name.
        int32_t MissionID1 = 0;
        int32_t MissionID2 = 0;
        int32_t MissionID3 = 0;
        int32_t MissionID4 = 0;
        int32_t MissionID5 = 0;
        // Find does not compare these dates, so a caller that cares about the period must check
        // them itself.
        plat::DateTime StartDate;
        plat::DateTime EndDate;
        VD_FIELDS(Data, StageID, Name, BattleType, BattleNo, PopupText, ChangeAI_ID, EventType, BossTime, Level,
                  Stamina, Exp, Money, ItemID, Count, Element, MissionID1, MissionID2, MissionID3, MissionID4,
                  MissionID5, StartDate, EndDate)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int stageId) const { return FirstBy(&Data::StageID, stageId); }
};
