/*
 * Holds rentable training slots with their opening cost and hours, and finds one by house and
 * level or by slot number.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Rent training slots of the inn (loaded, not read).
class ClientTrainingRentData : public MasterTable<ClientTrainingRentData> {
  public:
    static constexpr std::string_view ClassName = "ClientTrainingRentData";

    struct Data {
        int32_t SlotNo = 0;
        int32_t HouseID = 0;
        int32_t Level = 0;
        int32_t OpenCost = 0;
        int32_t OpenHour = 0;
        VD_FIELDS(Data, SlotNo, HouseID, Level, OpenCost, OpenHour)
    };

    std::vector<Data> list;

    // Both columns must match; a house that has rows only for other levels gives null.
    MasterRef<Data> Find(int houseID, int level) const {
        return First([&](const Data& row) { return row.HouseID == houseID && row.Level == level; });
    }
    // The single argument is a slot number, not a house id.
    MasterRef<Data> Find(int slotNo) const { return FirstBy(&Data::SlotNo, slotNo); }
};
