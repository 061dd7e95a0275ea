#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The innate abilities of each unit.
class ClientUnitAbilityData : public MasterTable<ClientUnitAbilityData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitAbilityData";

    struct Data {
        int32_t UnitID = 0;
        int32_t AbilityID = 0;
        int32_t ConditionType = 0;
        int32_t ConditionValue = 0;
        VD_FIELDS(Data, UnitID, AbilityID, ConditionType, ConditionValue)
    };

    std::vector<Data> list;

    // A new list of the unit's rows in asset order; empty, never null, when there are none.
    std::vector<const Data*> Find(int unitId) const {
        return FilterRows(list, [&](const Data& row) { return row.UnitID == unitId; });
    }
};
