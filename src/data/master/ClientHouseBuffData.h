#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The daily buffs that the inn's host Olbrin grants.
class ClientHouseBuffData : public MasterTable<ClientHouseBuffData> {
  public:
    static constexpr std::string_view ClassName = "ClientHouseBuffData";

    struct Data {
        int32_t HouseBuffID = 0;
        std::string Name;
        std::string Text;
        int32_t Value = 0;
        bool IsFree = false;
        int32_t PayCost = 0;
        int32_t GradeUpCost = 0;
        int32_t PlayerBuffID = 0;
        int32_t PayHouseBuffID = 0;
        VD_FIELDS(Data, HouseBuffID, Name, Text, Value, IsFree, PayCost, GradeUpCost, PlayerBuffID, PayHouseBuffID)
    };

    std::vector<Data> list;

    MasterRef<Data> FindHouseBuffID(int houseBuffID) const { return FirstBy(&Data::HouseBuffID, houseBuffID); }
    // Scan on PlayerBuffID: callers pass the BuffID of the player's host-buff record.
    MasterRef<Data> Find(int houseBuffID) const { return FirstBy(&Data::PlayerBuffID, houseBuffID); }
    void BuildIndex() {
        FreeList.clear();
        for (const Data& row : list) {
            if (row.IsFree) FreeList.push_back(row);
        }
    }

    // The free rows, in asset order; every load refills it.
    std::vector<Data> FreeList;
};
