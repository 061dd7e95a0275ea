/*
 * Holds the achievement rows and finds one by AchievementID, scanning in list order. Rows sharing
 * an id are not merged: the earlier one answers. The date window is plain data here, so Find also
 * returns an achievement whose window is closed.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// Achievements: texts, goals and reward items of the mission screen's achievement rows.
class ClientAchievementData : public MasterTable<ClientAchievementData> {
  public:
    static constexpr std::string_view ClassName = "ClientAchievementData";

    struct Data {
        int32_t AchievementID = 0;
        std::string Name;
        std::string Desc;
        int32_t Category = 0;
        int32_t Type = 0;
        int32_t Value = 0;
        // Ten bare integers whose meaning the row itself does not fix; code reading them has to
        // know what it expects in each slot.
        int32_t Arg1 = 0;
        int32_t Arg2 = 0;
        int32_t Arg3 = 0;
        int32_t Arg4 = 0;
        int32_t Arg5 = 0;
        int32_t Arg6 = 0;
        int32_t Arg7 = 0;
        int32_t Arg8 = 0;
        int32_t Arg9 = 0;
        int32_t Arg10 = 0;
        int32_t RewardID = 0;
        int32_t RewardCount = 0;
        int32_t NextOpenID = 0;
        // Held as DateTime, unlike the text dates of ClientDailyCategoryData, so comparing them
        // needs no parsing step.
        plat::DateTime StartDate;
        plat::DateTime EndDate;
        bool IsRoot = false;
        VD_FIELDS(Data, AchievementID, Name, Desc, Category, Type, Value, Arg1, Arg2, Arg3, Arg4, Arg5, Arg6, Arg7,
                  Arg8, Arg9, Arg10, RewardID, RewardCount, NextOpenID, StartDate, EndDate, IsRoot)
    };

    std::vector<Data> list;

    // An id without a row gives a null ref, so check it before use.
    MasterRef<Data> Find(int achievementID) const { return FirstBy(&Data::AchievementID, achievementID); }
};
