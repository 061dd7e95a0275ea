/*
 * Keeps the stage mission rows and finds one by MissionID, scanning list at each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Stage missions of the older stage road.
class ClientMissionData : public MasterTable<ClientMissionData> {
  public:
    static constexpr std::string_view ClassName = "ClientMissionData";

    struct Data {
        int32_t MissionID = 0;
        std::string Name;
        std::string Desc;
        int32_t Type = 0;
        int32_t Category = 0;
        int32_t RewardItemID = 0;
        int32_t RewardItemCount = 0;
        // Arg1 to Arg5 are stored as plain integers, 0 when unset; this class does not interpret
        // them.
        int32_t Arg1 = 0;
        int32_t Arg2 = 0;
        int32_t Arg3 = 0;
        int32_t Arg4 = 0;
        int32_t Arg5 = 0;
        VD_FIELDS(Data, MissionID, Name, Desc, Type, Category, RewardItemID, RewardItemCount, Arg1, Arg2, Arg3, Arg4,
                  Arg5)
    };

    std::vector<Data> list;

    // The MasterRef can be null, so test it before reading the reward fields.
    MasterRef<Data> Find(int missionID) const { return FirstBy(&Data::MissionID, missionID); }
};
