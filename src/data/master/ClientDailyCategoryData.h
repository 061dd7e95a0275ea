#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterDate.h"
#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The time-windowed quest categories of the event list.
class ClientDailyCategoryData : public MasterTable<ClientDailyCategoryData> {
  public:
    static constexpr std::string_view ClassName = "ClientDailyCategoryData";

    struct Data {
        int32_t CategoryID = 0;
        std::string Name;
        int32_t OrderNo = 0;
        std::string Category;
        std::string Banner;
        std::string MenuPrefab;
        int32_t PlayType = 0;
        int32_t PlayCount = 0;
        int32_t OpenStageID = 0;
        bool IsLimitData = false;
        std::string StartDate;
        std::string EndDate;
        std::string Thumbnail;
        VD_FIELDS(Data, CategoryID, Name, OrderNo, Category, Banner, MenuPrefab, PlayType, PlayCount, OpenStageID,
                  IsLimitData, StartDate, EndDate, Thumbnail)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int categoryID) const { return FirstBy(&Data::CategoryID, categoryID); }
    // Keyed by CategoryID despite its name; none throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& FindWorldList(int worldID) const { return worldDic.Get(worldID); }
    // Whether the device's local time lies in the category's window, both ends included; a date
    // text that is not "yyyy/MM/dd HH:mm:ss" throws MasterDataError.
    static bool IsOpen(const Data& row, plat::DateTime now);
    // The categories open at the device clock's current time, ordered by OrderNo, equal values
    // in asset order.
    std::vector<const Data*> FindOpenList() const;
    void BuildIndex() { worldDic.Build(list, &Data::CategoryID); }

    GroupIndex<int32_t, Data> worldDic{{ClassName, "worldDic"}};
};
