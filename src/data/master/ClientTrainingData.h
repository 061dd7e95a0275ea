/*
 * Holds training slots and finds one by house and level together through a scan of list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Resident training slots of the inn (loaded, not read).
class ClientTrainingData : public MasterTable<ClientTrainingData> {
  public:
    static constexpr std::string_view ClassName = "ClientTrainingData";

    struct Data {
        int32_t SlotNo = 0;
        int32_t HouseID = 0;
        int32_t Level = 0;
        VD_FIELDS(Data, SlotNo, HouseID, Level)
    };

    std::vector<Data> list;

    // SlotNo is not part of the search, so of two slots with the same house and level only the
    // first is returned.
    MasterRef<Data> Find(int houseID, int level) const {
        return First([&](const Data& row) { return row.HouseID == houseID && row.Level == level; });
    }
};
