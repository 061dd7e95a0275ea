#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The level rows of the inn's rooms and the bonus each level adds.
class ClientHouseLevelData : public MasterTable<ClientHouseLevelData> {
  public:
    static constexpr std::string_view ClassName = "ClientHouseLevelData";

    struct Data {
        int32_t HouseID = 0;
        int32_t Level = 0;
        int32_t Value = 0;
        int32_t Cost = 0;
        int32_t Exp = 0;
        VD_FIELDS(Data, HouseID, Level, Value, Cost, Exp)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int houseID) const { return FirstBy(&Data::HouseID, houseID); }
    MasterRef<Data> FindLevel(int houseID, int level) const {
        return First([&](const Data& row) { return row.HouseID == houseID && row.Level == level; });
    }
    MasterRef<Data> FindNextLevel(int houseID, int level) const {
        const int64_t next = int64_t{level} + 1;
        return First([&](const Data& row) { return row.HouseID == houseID && row.Level == next; });
    }
    // The room's own list ordered by Level, or null.
    MasterRef<GroupIndex<int32_t, Data>::List> FindList(int houseID) const { return dic.Find(houseID); }
    // The sum of Value over the room's levels up to its level (anything with HouseID and Level);
    // 0 for a room without level rows.
    template <class House>
    requires requires(const House& h) {
        h.HouseID;
        h.Level;
    }
    int FindBonus(const House& data) const { return FindBonus(data.HouseID, data.Level); }
    int FindBonus(int houseID, int level) const;
    void BuildIndex() {
        dic.Build(list, &Data::HouseID);
        dic.SortEach(&Data::Level);
    }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
