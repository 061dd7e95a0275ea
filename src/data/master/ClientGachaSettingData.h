#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterDate.h"
#include "data/master/MasterTable.h"
#include "data/master/ServerClock.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The gacha banners with their period, prices, art and information pages.
class ClientGachaSettingData : public MasterTable<ClientGachaSettingData> {
  public:
    static constexpr std::string_view ClassName = "ClientGachaSettingData";

    struct Data {
        int32_t GachaID = 0;
        std::string Name;
        std::string TopImage;
        std::string RatioUrl;
        int32_t OneCost = 0;
        int32_t TenCost = 0;
        std::string StartDate;
        std::string EndDate;
        std::string PickupUrl;
        std::string ProbUrl;
        int32_t PUUnitID1 = 0;
        int32_t PUUnitID2 = 0;
        int32_t PUUnitID3 = 0;
        int32_t PUUnitID4 = 0;
        int32_t PUUnitID5 = 0;
        int32_t PUUnitID6 = 0;
        int32_t PUUnitID7 = 0;
        int32_t PUUnitID8 = 0;
        int32_t PUUnitID9 = 0;
        int32_t PUUnitID10 = 0;
        VD_FIELDS(Data, GachaID, Name, TopImage, RatioUrl, OneCost, TenCost, StartDate, EndDate, PickupUrl, ProbUrl,
                  PUUnitID1, PUUnitID2, PUUnitID3, PUUnitID4, PUUnitID5, PUUnitID6, PUUnitID7, PUUnitID8, PUUnitID9,
                  PUUnitID10)
    };

    std::vector<Data> list;

    // A new list of the banners open at the server clock's time, in asset order. Both ends are
    // included; EndDate is read only for a banner whose start has passed. A date text that is not
    // "yyyy/MM/dd HH:mm:ss" throws MasterDataError.
    std::vector<const Data*> FindList() const;
    MasterRef<Data> Find(int gachaID) const { return FirstBy(&Data::GachaID, gachaID); }

    // A second list that the asset carries; nothing reads it.
    std::vector<Data> FreeList;
};
