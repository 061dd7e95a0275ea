/*
 * Holds the daily mission rows and finds one by MissionID in a linear scan. The lookup ignores the
 * date window and knows nothing of progress: whether a mission is running, or its goal reached, is
 * for the caller to work out from the row.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// Daily missions: texts, goal and reward item.
class ClientDailyMissionData : public MasterTable<ClientDailyMissionData> {
  public:
    static constexpr std::string_view ClassName = "ClientDailyMissionData";

    struct Data {
        int32_t MissionID = 0;
        std::string Name;
        std::string Desc;
        int32_t Type = 0;
        int32_t Category = 0;
        int32_t Count = 0;
        int32_t RewardItemID = 0;
        int32_t RewardItemCount = 0;
        // DateTime values ready for comparison; nothing in this class checks that the start lies
        // before the end.
        plat::DateTime StartDate;
        plat::DateTime EndDate;
        int32_t Arg1 = 0;
        int32_t Arg2 = 0;
        int32_t Arg3 = 0;
        int32_t Arg4 = 0;
        int32_t Arg5 = 0;
        VD_FIELDS(Data, MissionID, Name, Desc, Type, Category, Count, RewardItemID, RewardItemCount, StartDate, EndDate,
                  Arg1, Arg2, Arg3, Arg4, Arg5)
    };

    std::vector<Data> list;

    // The first row with the id wins, and an unknown id gives null.
    MasterRef<Data> Find(int missionID) const { return FirstBy(&Data::MissionID, missionID); }
};
