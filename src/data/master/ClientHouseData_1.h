/*
 * Keeps the rows of the inn's levels and finds one by HouseLevel. The key is the stored level, not
 * a position: Find(3) looks for the row whose HouseLevel is 3, wherever it stands in list. Each
 * call scans list, and the returned MasterRef can be null.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The inn's levels: the rank each needs, its slots, name, art and rent-slot price.
class ClientHouseData_1 : public MasterTable<ClientHouseData_1> {
  public:
    static constexpr std::string_view ClassName = "ClientHouseData_1";

    struct Data {
        int32_t HouseLevel = 0;
        int32_t PlayerRank = 0;
        std::string Name;
        int32_t ResidentSlot = 0;
        int32_t RentSlot = 0;
        std::string HouseIcon;
        std::string HousePrefab;
        std::string BackGround;
        int32_t Exp = 0;
        int32_t OpenCost = 0;
        int32_t OpenTime = 0;
        VD_FIELDS(Data, HouseLevel, PlayerRank, Name, ResidentSlot, RentSlot, HouseIcon, HousePrefab, BackGround, Exp,
                  OpenCost, OpenTime)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int houseLevel) const { return FirstBy(&Data::HouseLevel, houseLevel); }
};
